/*
 * Turns a failed file operation's system text and errno into a message for the user. Both routes
 * classify through the one errno table: FailureKindOfErrno looks up the number, and
 * FailureKindOfText compares the text with strerror's wording for each code. FailureReason prefers
 * the kind found in the text, falls back to the errno, and adds the system wording in full-width
 * brackets after the Chinese reason.
 */
#include "store/errorreason.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

const std::array<std::pair<int, FailureKind>, 9> kErrnoKinds{{
    {EACCES, FailureKind::NoPermission},
    {EPERM, FailureKind::NoPermission},
    {ENOSPC, FailureKind::DiskFull},
    {EDQUOT, FailureKind::DiskFull},
    {EFBIG, FailureKind::FileTooLarge},
    {ENOENT, FailureKind::NotFound},
    {ENOTDIR, FailureKind::NotFound},
    {EROFS, FailureKind::ReadOnlyFileSystem},
    {EEXIST, FailureKind::AlreadyExists},
}};

QString SystemText(int code)
{
    // Code 0 gives the empty text rather than any library wording.
    return code == 0 ? QString() : QString::fromLocal8Bit(std::strerror(code));
}

// Texts that name no error at all.
bool SaysNothing(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t.compare(QStringLiteral("Unknown error"), Qt::CaseInsensitive) == 0;
}

} // namespace

FailureKind FailureKindOfErrno(int code)
{
    // The first match wins; EACCES and EPERM both map to NoPermission.
    for (const auto& [errnoCode, kind] : kErrnoKinds) {
        if (errnoCode == code)
            return kind;
    }
    return FailureKind::Other;
}

FailureKind FailureKindOfText(const QString& systemText)
{
    if (SaysNothing(systemText))
        return FailureKind::Other;
    // Qt words these errors as the C library does in its own locale; the library's words
    // in the user's locale are recognised too.
    for (const auto& [code, kind] : kErrnoKinds) {
        const QString words = SystemText(code);
        // When the text contains more than one library wording, the table order decides which kind
        // is returned.
        if (!words.isEmpty() && systemText.contains(words, Qt::CaseInsensitive))
            return kind;
    }
    return FailureKind::Other;
}

QString ChineseReason(FailureKind kind)
{
    switch (kind) {
    case FailureKind::NoPermission: return QStringLiteral("没有写入或删除的权限");
    case FailureKind::DiskFull: return QStringLiteral("磁盘空间已满");
    case FailureKind::FileTooLarge: return QStringLiteral("文件超过了允许的大小");
    case FailureKind::NotFound: return QStringLiteral("找不到文件或文件夹");
    case FailureKind::ReadOnlyFileSystem: return QStringLiteral("磁盘是只读的，不能写入");
    case FailureKind::AlreadyExists: return QStringLiteral("已经有同名的文件或文件夹");
    case FailureKind::Other: break;
    }
    return QStringLiteral("原因不明");
}

QString FailureReason(const QString& systemText, int errnoCode)
{
    FailureKind kind = FailureKindOfText(systemText);
    if (kind == FailureKind::Other)
        kind = FailureKindOfErrno(errnoCode);
    // When the text says nothing, the errno's wording is shown instead; with errno 0 that is empty
    // too.
    const QString shown = SaysNothing(systemText) ? SystemText(errnoCode) : systemText.trimmed();
    if (kind == FailureKind::Other)
        return shown.isEmpty() ? ChineseReason(kind) : shown;
    // For example, FailureReason("", ENOSPC) finds nothing in the text, takes DiskFull from the
    // errno, and gives the disk-full reason followed by strerror(ENOSPC) in brackets.
    return shown.isEmpty() ? ChineseReason(kind) : ChineseReason(kind) + QStringLiteral("（") + shown + QStringLiteral("）");
}

QString FailureReason(int errnoCode)
{
    return FailureReason(QString(), errnoCode);
}
