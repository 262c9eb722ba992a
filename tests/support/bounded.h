#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// For reads that must not hang: runs `work` on a thread of its own and waits at most
// `boundMs` for it. A program that froze would freeze the test too, so when the work is
// still running at the bound, `unblock` is called to let it end, and false comes back.
inline bool FinishesWithin(int boundMs, const std::function<void()>& work, const std::function<void()>& unblock)
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread worker([&] {
        work();
        const std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        done.notify_all();
    });
    bool inTime = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        inTime = done.wait_for(lock, std::chrono::milliseconds(boundMs), [&] { return finished; });
    }
    if (!inTime)
        unblock();
    worker.join();
    return inTime;
}

// A FIFO at `path`. A reader blocked in opening it is let go by UnblockFifo.
inline bool MakeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

inline void UnblockFifo(const QString& path)
{
    // Opening the writing end lets a reader waiting in open() through; closing it gives
    // that reader an end of file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

// A sparse file of `bytes` bytes (takes no room on disk).
inline bool MakeSparseFile(const QString& path, qint64 bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(bytes);
}
