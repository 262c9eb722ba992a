#include "platform/ownfaces.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

namespace {

// Far more than a face of a few captions needs; anything bigger is not ours.
constexpr qint64 kLargestFace = 1024 * 1024;

struct FaceFile {
    const char* file;
    const char* family;        // as cmake/FontSubset.cmake names it
    const char* sourceFamily;  // the face it is cut from there
    QStringList windowNames;
};

const QList<FaceFile>& Faces()
{
    static const QList<FaceFile> faces{
        {"start-kai.ttf", "Zentaro Start Kai", "AR PL UKai CN",
         {QStringLiteral("楷体"), QStringLiteral("楷体_GB2312")}},
        {"start-song.otf", "Zentaro Start Song", "Noto Serif CJK SC",
         {QStringLiteral("宋体"), QStringLiteral("SimSun")}},
    };
    return faces;
}

// `front` ahead of whatever `name` was already substituted by (without repeating them).
void PutFirst(const QString& name, const QStringList& front)
{
    QStringList list = front;
    for (const QString& family : QFont::substitutes(name)) {
        if (!list.contains(family, Qt::CaseInsensitive))
            list << family;
    }
    QFont::removeSubstitutions(name);
    QFont::insertSubstitutions(name, list);
}

// The face in `path` as an application font, read into memory: a font file mapped while
// the program runs would bring it down if the file were cut short under it.
bool AddFace(const QString& path, const QString& family)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kLargestFace)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const int id = QFontDatabase::addApplicationFontFromData(file.read(kLargestFace));
    if (id < 0)
        return false;
    if (QFontDatabase::applicationFontFamilies(id) != QStringList{family}) {
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    return true;
}

} // namespace

QStringList OwnFacesFolders()
{
    const QString program = QCoreApplication::applicationDirPath();
    return {program + QStringLiteral("/fonts"),
            QDir::cleanPath(program + QStringLiteral("/../share/zentaro/fonts"))};
}

QList<OwnFace> InstallOwnFaces(const QStringList& folders)
{
    QList<OwnFace> loaded;
    for (const FaceFile& face : Faces()) {
        const QString family = QString::fromLatin1(face.family);
        for (const QString& folder : folders) {
            if (!AddFace(folder + QLatin1Char('/') + QLatin1String(face.file), family))
                continue;
            OwnFace own{family, QString::fromLatin1(face.sourceFamily), face.windowNames};
            for (const QString& name : own.windowNames)
                PutFirst(name, {own.family, own.sourceFamily});
            loaded << own;
            break;
        }
    }
    return loaded;
}

void UseWindowFaceAsDefault()
{
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("微软雅黑")});
    QApplication::setFont(font);
}
