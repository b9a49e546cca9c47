// The design file's messages as the window words them: every kind of fault in
// the window's own words, never the reader's or the system's English, and
// in English where the translation is installed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/files/design_messages.h"
#include "app/support/translations.h"
#include "design/design_file.h"

namespace tuner::test {
namespace {

namespace fs = std::filesystem;

// Messages the reader and the save really give, with English words of their
// own (the parser's, the system's) in `detail`.
std::vector<DesignMessage> messagesWithEnglishWords() {
    std::vector<DesignMessage> out;
    for (const char* text : {"", "{\"antenna-tuner\": 1,\n x}", "{\"antenna-tuner\": 1} junk",
                             "{\"antenna-tuner\": 1, \"x\": \"\xC3\x28\"}", "{\"a\": 14.-2}",
                             "{\"a\": \"b\nc\"}", "{\"a\" 1}"})
        out.push_back(parseDesign(text, "bad.tuner").message);
    const fs::path folder = fs::temp_directory_path() / ("messages-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    out.push_back(readDesignFile(folder / "none.tuner").message);
    out.push_back(readDesignFile(folder).message);
    ::mkfifo((folder / "pipe.tuner").c_str(), 0600);
    out.push_back(readDesignFile(folder / "pipe.tuner").message);
    out.push_back(*saveDesignFile(folder / "no" / "such.tuner", DesignDocument{}));
    fs::remove_all(folder);
    // A full disk and a fault the window has no words of its own for.
    DesignMessage full;
    full.problem = DesignProblem::WriteFailed;
    full.file = "full.tuner";
    full.fault = FileFault::DiskFull;
    full.error = ENOSPC;
    full.detail = "No space left on device";
    out.push_back(full);
    DesignMessage other = full;
    other.fault = FileFault::Other;
    other.error = EIO;
    other.detail = "Input/output error";
    out.push_back(other);
    return out;
}

TEST(DesignMessages, TheWindowWordsEveryFaultItself) {
    for (const DesignMessage& m : messagesWithEnglishWords()) {
        const QString text = DesignMessages::text(m);
        SCOPED_TRACE(text.toStdString());
        if (!m.detail.empty()) {
            EXPECT_FALSE(text.contains(QString::fromStdString(m.detail)));
        }
        for (const char* english : {"syntax error", "last read", "invalid", "unexpected", "No such",
                                    "No space", "Is a directory", "error"})
            EXPECT_FALSE(text.contains(QLatin1String(english), Qt::CaseInsensitive)) << english;
        EXPECT_TRUE(text.contains(QString::fromStdString(m.file)));
    }
    DesignMessage full = messagesWithEnglishWords().end()[-2];
    EXPECT_EQ(DesignMessages::text(full),
              QStringLiteral("Proiectul nu poate fi salvat in full.tuner (discul este plin)."));
}

TEST(DesignMessages, EnglishWhereTheTranslationIsInstalled) {
    QCoreApplication* app = QCoreApplication::instance();
    ASSERT_TRUE(installTranslations(*app, QLocale(QLocale::English, QLocale::UnitedKingdom)));
    const std::vector<DesignMessage> messages = messagesWithEnglishWords();
    EXPECT_EQ(DesignMessages::text(messages[1]),
              QStringLiteral("The file bad.tuner is not valid JSON: line 2, column 2 (unknown "
                             "word: \"x\")."));
    EXPECT_EQ(DesignMessages::text(messages.end()[-2]),
              QStringLiteral("The design cannot be saved in full.tuner (the disk is full)."));
    for (QTranslator* t : app->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

}  // namespace
}  // namespace tuner::test
