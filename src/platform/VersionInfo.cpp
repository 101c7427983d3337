/*
 * Looks up named version strings in a program file or in the running program itself. For a file,
 * Windows goes through the version resource, while other systems map the file, find the signature
 * line, cut the block at its NUL and pass it to valueInBlock. The running program's values come
 * from the compiled-in block through that same parser, with no file opened. The block's first line
 * and signature() must stay equal, or the search and the offset into the block both go wrong. A
 * failed lookup gives a null string.
 */
#include "VersionInfo.h"

#include "VersionInfoData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>

#include <vector>
#endif

namespace {

// The version block as it stands in the executable: a signature line, then "name=value" lines,
// ended by NUL. Kept even when nothing here refers to it, so that every linked program carries it.
#if defined(__GNUC__)
[[gnu::used]]
#endif
const char versionBlock[] = "ANTICOAG-VERSIONINFO\n"
                            "FileVersion=" ANTICOAG_FILE_VERSION "\n"
                            "ProductVersion=" ANTICOAG_PRODUCT_VERSION "\n"
                            "ProductName=" ANTICOAG_PRODUCT_NAME "\n"
                            "CompanyName=" ANTICOAG_COMPANY_NAME "\n"
                            "FileDescription=" ANTICOAG_FILE_DESCRIPTION "\n"
                            "LegalCopyright=" ANTICOAG_LEGAL_COPYRIGHT "\n";

// Built at run time: were the signature a literal here, the search would find that literal too.
QByteArray signature() {
    // The leading newline ends up last, so the signature covers its whole line and the text after
    // it starts at the first name.
    QByteArray reversed("\nOFNINOISREV-GAOCITNA");
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

QString valueInBlock(QByteArrayView block, const QString &valueName) {
    // The '=' makes the whole name match: "Product" does not find "ProductName=".
    const QByteArray wanted = valueName.toUtf8() + '=';
    for (QByteArrayView rest = block; !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = end < 0 ? rest : rest.first(end);
        if (line.startsWith(wanted))
            return QString::fromUtf8(line.sliced(wanted.size()));
        // A last line without a newline is still compared before the empty view ends the loop.
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    }
    return QString();
}

} // namespace

#ifdef Q_OS_WIN
// The file's version resource (VersionInfo.rc, compiled into every program), in its first
// language and code page.
QString VersionInfo::fileValue(const QString &fileName, const QString &valueName) {
    const std::wstring path = QDir::toNativeSeparators(fileName).toStdWString();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return QString();
    std::vector<char> resource(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, resource.data()))
        return QString();
    struct Translation {
        WORD language;
        WORD codePage;
    };
    // VerQueryValueW returns pointers into resource, so the vector must outlive their use.
    Translation *translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(resource.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void **>(&translations), &length) ||
        length < sizeof(Translation))
        return QString();
    // Language 0x0409 with code page 0x04B0 gives "\StringFileInfo\040904b0\FileVersion"; the zero
    // padding keeps each half at four digits.
    const QString query = QStringLiteral("\\StringFileInfo\\%1%2\\%3")
                              .arg(translations->language, 4, 16, QLatin1Char('0'))
                              .arg(translations->codePage, 4, 16, QLatin1Char('0'))
                              .arg(valueName);
    wchar_t *value = nullptr;
    if (!VerQueryValueW(resource.data(), query.toStdWString().c_str(), reinterpret_cast<void **>(&value),
                        &length) ||
        length == 0)
        return QString();
    // For strings the length counts the closing NUL: "1.2" reports 4 and 3 characters are taken.
    return QString::fromWCharArray(value, int(length) - 1);
}
#else
QString VersionInfo::fileValue(const QString &fileName, const QString &valueName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return QString();
    // The views below point into this mapping, which ends with file; valueInBlock returns a copy.
    const uchar *mapped = file.map(0, file.size());
    if (!mapped)
        return QString();
    const QByteArrayView contents(reinterpret_cast<const char *>(mapped), file.size());
    const QByteArray start = signature();
    const qsizetype at = contents.indexOf(start);
    if (at < 0)
        return QString();
    QByteArrayView block = contents.sliced(at + start.size());
    const qsizetype nul = block.indexOf('\0');
    if (nul >= 0)
        block = block.first(nul);
    return valueInBlock(block, valueName);
}
#endif

QString VersionInfo::ownValue(const QString &valueName) {
    return valueInBlock(QByteArrayView(versionBlock).sliced(signature().size()), valueName);
}

QString VersionInfo::executablePath() {
    return QCoreApplication::applicationFilePath();
}

QDate VersionInfo::linkDate() {
    return QFileInfo(executablePath()).lastModified().date();
}
