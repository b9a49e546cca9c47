#include "app/files/design_session.h"

#include <QFile>
#include <QFileInfo>
#include <QUndoStack>
#include <QWidget>
#include <algorithm>
#include <exception>

#include "search/search.h"

namespace tuner {

namespace {

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

DesignSession::DesignSession(EntrySource& entries, QObject* parent)
    : QObject(parent), entries_(entries), undo_(new QUndoStack(this)) {
    connect(&entries_, &EntrySource::entriesChanged, this, [this] {
        emit designChanged();
        refresh();
    });
    connect(undo_, &QUndoStack::cleanChanged, this, &DesignSession::refresh);
}

DesignSession::~DesignSession() = default;

bool DesignSession::modified() const {
    // Typing in the entries without a file asks nothing, as ever; an edit of
    // the band analysis does, file or not.
    if (!undo_->isClean()) return true;
    return !file_.isEmpty() && entries_.entryTexts() != savedTexts_;
}

void DesignSession::setLoad(int row, const LoadSpec& load) {
    if (row < 0 || row >= static_cast<int>(document_.loads.size())) return;
    document_.loads[static_cast<std::size_t>(row)] = load;
    emit loadChanged(row);
}

void DesignSession::insertLoads(int at, const std::vector<LoadSpec>& loads) {
    if (loads.empty()) return;
    at = std::clamp(at, 0, static_cast<int>(document_.loads.size()));
    document_.loads.insert(document_.loads.begin() + at, loads.begin(), loads.end());
    emit loadsInserted(at, static_cast<int>(loads.size()));
}

void DesignSession::removeLoads(const std::vector<int>& rows) {
    if (rows.empty() || !std::ranges::is_sorted(rows) || rows.front() < 0 ||
        rows.back() >= static_cast<int>(document_.loads.size()) ||
        std::ranges::adjacent_find(rows) != rows.end())
        return;
    for (auto r = rows.rbegin(); r != rows.rend(); ++r)
        document_.loads.erase(document_.loads.begin() + *r);
    emit loadsRemoved(rows);
}

void DesignSession::restoreLoads(const std::vector<int>& rows, const std::vector<LoadSpec>& loads) {
    if (rows.empty() || rows.size() != loads.size() || !std::ranges::is_sorted(rows)) return;
    if (rows.front() < 0 || rows.back() >= static_cast<int>(document_.loads.size() + rows.size()))
        return;
    for (std::size_t k = 0; k < rows.size(); ++k)
        document_.loads.insert(document_.loads.begin() + rows[k], loads[k]);
    emit loadsRestored(rows);
}

void DesignSession::moveLoad(int from, int to) {
    const int count = static_cast<int>(document_.loads.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to) return;
    LoadSpec moved = std::move(document_.loads[static_cast<std::size_t>(from)]);
    document_.loads.erase(document_.loads.begin() + from);
    document_.loads.insert(document_.loads.begin() + to, std::move(moved));
    emit loadMoved(from, to);
}

void DesignSession::setPower(double watts) {
    if (watts == document_.powerW) return;
    document_.powerW = watts;
    emit powerChanged(watts);
}

void DesignSession::setSwrTarget(double swr) {
    if (swr == document_.swrTarget) return;
    document_.swrTarget = swr;
    emit ratingsChanged();
}

void DesignSession::setRatings(const Ratings& ratings) {
    if (ratings == document_.ratings) return;
    document_.ratings = ratings;
    emit ratingsChanged();
}

void DesignSession::setSearchSpace(const std::optional<SearchSpace>& space) {
    if (space == document_.search) return;
    document_.search = space;
    emit searchSpaceChanged();
}

void DesignSession::showDefaultLoads(const std::vector<LoadSpec>& loads) {
    document_.loads = loads;
    defaultLoads_ = true;
}

void DesignSession::replaceDocument(const DesignDocument& document) {
    document_ = document;
    defaultLoads_ = false;
    undo_->clear();
    emit documentReplaced();
    refresh();
}

std::optional<DesignMessage> DesignSession::open(const QString& path) {
    const DesignRead read = readDesignFile(nativePath(path));
    if (!read.ok()) return read.message;
    DesignDocument document = *read.document;
    // The design as the entries will show it, as the command line takes it.
    document.design = asEntriesShow(document.design);
    savedTexts_ = entryTextsOf(document.design);
    file_ = QFileInfo(path).absoluteFilePath();
    entries_.writeEntries(allEntries(savedTexts_));
    replaceDocument(document);
    emit opened(file_);
    entries_.run();
    return std::nullopt;
}

std::optional<DesignSession::SaveFailure> DesignSession::saveTo(const QString& path) {
    // What a run would read from the entries, without touching them.
    const EntryTexts texts = entries_.entryTexts();
    EntryTexts normalised = texts;
    DesignDocument document = document_;
    try {
        document.design = normaliseEntries(normalised);
    } catch (const std::exception& e) {
        return SaveFailure{std::nullopt, QString::fromUtf8(e.what())};
    }
    // The default bands shown for a file without loads stay out of it until
    // something of the band analysis was changed; so does a search space
    // that is the design's default.
    const bool keepNoLoads = defaultLoads_ && undo_->isClean();
    if (keepNoLoads) document.loads.clear();
    if (document.search && *document.search == defaultSearchSpace(document.design))
        document.search.reset();
    // The same save as the command line's: atomic, through links to the file
    // they name, never over a file the user may not write, a full disk named,
    // and nothing written that the reader would refuse.
    if (std::optional<DesignMessage> failure = saveDesignFile(nativePath(path), document))
        return SaveFailure{std::move(failure), {}};
    document_.design = document.design;
    if (!keepNoLoads) defaultLoads_ = false;
    savedTexts_ = texts;
    file_ = QFileInfo(path).absoluteFilePath();
    undo_->setClean();
    emit saved(file_);
    refresh();
    return std::nullopt;
}

void DesignSession::addView(QWidget& view) {
    views_.push_back({&view, view.windowTitle()});
    showIn(view, views_.back().ownTitle);
}

void DesignSession::showIn(QWidget& view, const QString& ownTitle) const {
    view.setWindowFilePath(file_);
    if (file_.isEmpty()) {
        view.setWindowTitle(ownTitle);
        view.setWindowModified(false);
        return;
    }
    view.setWindowTitle(QStringLiteral("%1[*] - %2").arg(QFileInfo(file_).fileName(), ownTitle));
    view.setWindowModified(modified_);
}

void DesignSession::refresh() {
    const bool now = modified();
    const bool changed = now != modified_;
    modified_ = now;
    std::erase_if(views_, [](const View& v) { return v.widget.isNull(); });
    for (const View& v : views_) showIn(*v.widget, v.ownTitle);
    if (changed) emit modifiedChanged(now);
}

}  // namespace tuner
