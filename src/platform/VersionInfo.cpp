#include "VersionInfo.h"

#include "VersionInfoData.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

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
    QByteArray reversed("\nOFNINOISREV-GAOCITNA");
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

QString valueInBlock(QByteArrayView block, const QString &valueName) {
    const QByteArray wanted = valueName.toUtf8() + '=';
    for (QByteArrayView rest = block; !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = end < 0 ? rest : rest.first(end);
        if (line.startsWith(wanted))
            return QString::fromUtf8(line.sliced(wanted.size()));
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    }
    return QString();
}

} // namespace

QString VersionInfo::fileValue(const QString &fileName, const QString &valueName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return QString();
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

QString VersionInfo::ownValue(const QString &valueName) {
    return valueInBlock(QByteArrayView(versionBlock).sliced(signature().size()), valueName);
}

QString VersionInfo::executablePath() {
    return QCoreApplication::applicationFilePath();
}

QDate VersionInfo::linkDate() {
    return QFileInfo(executablePath()).lastModified().date();
}
