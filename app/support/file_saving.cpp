/*
 * Saves bytes through QSaveFile and turns a failed open, write, flush or commit into a sentence
 * for the user. writeAndFlush clears errno before each system call and reads it straight after.
 * writeFailure then ranks the causes: no room on the disk or over quota first, then the toolkit's
 * own text, then the system's text for the error number, and last a generic phrase.
 */
#include "app/support/file_saving.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace tuner {

namespace {

QString unknownFailure() {
    return QCoreApplication::translate("tuner::FileSaving", "eroare necunoscuta la scriere");
}

// Why a write failed: the system's error number is read at once, before the
// toolkit drops what it knew.
QString writeFailure(QFileDevice::FileError error, int errorNumber, const QString& text) {
    // The toolkit reports a write that found no room as a ResourceError.
    if (errorNumber == ENOSPC || error == QFileDevice::ResourceError)
        return QCoreApplication::translate("tuner::FileSaving", "discul este plin");
#ifdef EDQUOT
    if (errorNumber == EDQUOT)
        return QCoreApplication::translate("tuner::FileSaving",
                                           "spatiul permis pe disc este depasit");
#endif
    // The toolkit's text is used only when it says more than its generic "Unknown error".
    // Otherwise the saved error number is spelled out by strerror.
    if (error != QFileDevice::NoError && !text.isEmpty() && text != QLatin1String("Unknown error"))
        return text;
    if (errorNumber != 0) return QString::fromLocal8Bit(std::strerror(errorNumber));
    return unknownFailure();
}

}  // namespace

std::optional<QString> writeAndFlush(QFileDevice& file, QByteArrayView bytes) {
    errno = 0;
    const qint64 written = file.write(bytes.data(), bytes.size());
    // Copied at once, before any other call can change errno. If the whole write went through, the
    // flush's errno replaces it, so the cause belongs to whichever step failed.
    int errorNumber = errno;
    if (written == bytes.size()) {
        errno = 0;
        if (file.flush()) return std::nullopt;
        errorNumber = errno;
    }
    return writeFailure(file.error(), errorNumber, file.errorString());
}

std::optional<QString> saveWholeFile(const QString& path, QByteArrayView bytes) {
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const QString text = file.errorString();
        return text.isEmpty() ? unknownFailure() : text;
    }
    if (std::optional<QString> why = writeAndFlush(file, bytes)) {
        // Drops the temporary file, so whatever was at path stays untouched.
        file.cancelWriting();
        return why;
    }
    errno = 0;
    if (!file.commit()) return writeFailure(file.error(), errno, file.errorString());
    return std::nullopt;
}

}  // namespace tuner
