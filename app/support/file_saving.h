#pragma once
// Saving a whole file: the design files and the band analysis's CSV. The
// file is written beside its place and takes its place only once all of it
// was written (QSaveFile), and a failure says why in words, "the disk is
// full" where it is (which the toolkit alone would leave as "Unknown error"
// once the partial file is dropped).

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <optional>

namespace tuner {

// Writes `bytes` to `path`, replacing the file only when all were written;
// why it failed, or nothing.
std::optional<QString> saveWholeFile(const QString& path, QByteArrayView bytes);

// Writes `bytes` to an open file and flushes them, saying why that failed:
// the writing part of saveWholeFile, on any file.
std::optional<QString> writeAndFlush(QFileDevice& file, QByteArrayView bytes);

}  // namespace tuner
