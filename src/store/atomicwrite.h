#pragma once
#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `bytes`: written to a temporary file in the same
// folder, flushed to disk and renamed over the old one, so a crash or a failed write
// never leaves a half-written file behind. Gives the empty text on success, otherwise
// why it failed (the old file is then untouched).
QString WriteFileAtomically(const QString& path, const QByteArray& bytes);
