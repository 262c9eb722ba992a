#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// The background pictures are 1920×1080 JPEGs shown stretched over a whole window: decoding
// one and scaling it to a 1366×768 screen takes some 12 ms, all of it before the first
// paint. PictureCache keeps the picture as shown, as raw pixels, in the user's cache folder;
// the next start reads it back in a fraction of a millisecond without loading the JPEG
// decoder at all (bench/picture_bench.cpp has the figures).
//
// A kept copy belongs to one picture file as it is now (its path, size, modification time,
// and also its inode and change time, which catch a picture rewritten in place with its old
// size and modification time put back) and one shown size; when any of them differs it is
// not used. The cache files
// are the only files the program writes outside its data folder, and they are disposable:
// a missing, damaged, foreign or stale file is ignored and written afresh, and anything but
// a regular file of this user in its place (a link, a FIFO, a device) is never opened for
// reading, so a load never waits. A file is written under a temporary name, flushed to disk
// and renamed over the old one: a crash leaves the old copy or none, never half of one.
//
// Everything here works on files and QImage only, so it may run on any thread.
class PictureCache {
public:
    explicit PictureCache(QString folder);
    // Where the program keeps its copies: "pictures" in QStandardPaths::CacheLocation.
    static QString DefaultFolder();

    // The picture file as it was when it was read: a kept copy is only used for the same.
    struct Stamp {
        qint64 size = -1;  // -1: no file
        qint64 seconds = 0;
        qint64 nanoseconds = 0;
        qint64 changeSeconds = 0;
        qint64 changeNanoseconds = 0;
        quint64 inode = 0;
        quint64 device = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Picture {
        QImage image;  // null when the picture cannot be read
        bool fromCache = false;
        Stamp source;
    };
    // `picture` stretched to `size`: the kept copy when there is a sound one for the file as
    // it is now, otherwise decoded and scaled as the windows have always done it (the JPEG
    // decoder's own downscaling, then a smooth scale to the exact size). The two give the
    // same pixels. A picture that did not come from the cache is worth a store().
    Picture load(const QString& picture, QSize size) const;

    // Keeps `loaded`, as load() gave it for `picture`, for the next loads. It is kept for
    // the file as it was when load() read it: if the file has changed since, the copy is
    // never used. False when nothing could be kept (no image, the folder cannot be made or
    // written, a folder sits where the file belongs); nothing else happens then. Writes
    // megabytes and waits for the disk: meant for after the first paint.
    bool store(const QString& picture, const Picture& loaded) const;

    // The cache file for `picture` at `size`.
    QString fileFor(const QString& picture, QSize size) const;

private:
    QString folder_;
};
