#pragma once
#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken property stops the run like a crash does, so libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                    \
    do {                                                                                    \
        if (!(cond)) {                                                                      \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)

inline QByteArray InputBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input cut into fields at '|', so seed files stay readable ("1|3/4|...").
// Missing fields are empty.
inline QList<QByteArray> InputFields(const uint8_t* data, size_t size, int count)
{
    QList<QByteArray> fields = InputBytes(data, size).split('|');
    while (fields.size() < count)
        fields.append(QByteArray());
    return fields;
}

inline bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)utf8.decode(bytes);
    return !utf8.hasError();
}

// Folder for the files one run writes; in memory where possible, since every save
// syncs to disk.
inline const QString& ScratchFolder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/zentaro-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/zentaro-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}
