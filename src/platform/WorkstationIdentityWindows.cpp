/*
 * Opens the thread's token, or the process's when that fails, and turns the user SID in it into
 * text; a failure at any step gives an empty string.
 */
#include "WorkstationIdentity.h"

#include <windows.h>

#include <sddl.h>

#include <vector>

namespace WorkstationIdentity {

namespace {

QString userSidText(HANDLE token) {
    DWORD size = 0;
    // Called without a buffer only to learn the size, so its failure is expected and the size
    // alone is tested.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size == 0)
        return {};
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        return {};
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid, &text))
        return {};
    const QString result = QString::fromWCharArray(text);
    // ConvertSidToStringSidW allocates the text, and the caller must release it with LocalFree
    // once it is copied.
    LocalFree(text);
    return result;
}

} // namespace

QString SecurityIdentifierText() {
    HANDLE token = nullptr;
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token) &&
        !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    const QString text = userSidText(token);
    CloseHandle(token);
    return text;
}

} // namespace WorkstationIdentity
