#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The start screen's fixed captions in 楷体 and 宋体 are drawn from two small faces of the
// program's own, cut at build time out of the system's Kai and Song faces
// (cmake/FontSubset.cmake) and shipped beside the program. They hold only the characters
// of those captions (and the few the font hinter measures), with the outlines, hints and
// metrics of the system face: the captions come out pixel for pixel as before, but the
// first paint reads some 80 kB instead of mapping multi-megabyte font files. Any other
// character in these fonts (a typed name, a caption of another window) comes from the full
// system face, which stays next in line behind the small one.

struct OwnFace {
    QString family;           // as loaded, "Zentaro Start Kai"
    QString sourceFamily;     // the system face it was cut from, "AR PL UKai CN"
    QStringList windowNames;  // the window font names it goes first for, "楷体", ...
};

// Where the faces are looked for: fonts/ beside the program (the build folder), then
// ../share/zentaro/fonts from it (installed, also when the package is unpacked elsewhere).
QStringList OwnFacesFolders();

// Loads the own faces from the first of `folders` that holds them and puts each one first
// in line for its window font names, directly ahead of the system face it was cut from.
// Call once at start-up, after InstallFontSubstitutions() and before any window is built.
// Gives the faces loaded. A face that is missing, unreadable or not the expected one is
// left out, and its captions keep the system face.
QList<OwnFace> InstallOwnFaces(const QStringList& folders = OwnFacesFolders());

// Makes the windows' own text face (微软雅黑, which the start screen loads anyway) the
// application's default font, at the platform's default size. Every line edit lays out its
// empty text in the default font before it takes its window's font, and the platform's
// default (DejaVu Sans here) would otherwise be one more font file opened before the first
// paint. Texts without a font of their own (message boxes, hints) then show the same face
// for Latin letters and digits that they already show for Chinese. Call at start-up before
// any window is built.
void UseWindowFaceAsDefault();
