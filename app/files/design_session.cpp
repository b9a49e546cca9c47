#include "app/files/design_session.h"

#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QStringList>
#include <QUndoStack>
#include <QWidget>
#include <algorithm>
#include <exception>

#include "common/number_text.h"
#include "entry/entry.h"
#include "loads/row.h"
#include "search/search.h"

namespace tuner {

namespace {

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Whether two texts of an entry show the same value once a run normalised
// them: a run's own normalisation is no edit.
bool sameValue(const std::string& a, const std::string& b) {
    if (a == b) return true;
    try {
        return conversie(a) == conversie(b);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

DesignSession::DesignSession(EntrySource& entries, QObject* parent)
    : QObject(parent),
      entries_(entries),
      undo_(new QUndoStack(this)),
      lastTexts_(entries.entryTexts()) {
    connect(&entries_, &EntrySource::entriesChanged, this, &DesignSession::entriesEdited);
    connect(undo_, &QUndoStack::cleanChanged, this, &DesignSession::refresh);
}

DesignSession::~DesignSession() = default;

void DesignSession::entriesEdited() {
    // An edit by the user ends the row on show: the entry typed into keeps
    // what was typed, the others that showed the row's circuit take the
    // winding back, and the entries are the design again.
    // A run's normalisation and its ties (a typed text in a tied entry is
    // discarded at the next run) are no edit.
    const EntryTexts now = entries_.entryTexts();
    bool edited = false;
    for (const EntrySpec& e : kEntries) {
        const auto k = static_cast<std::size_t>(e.edit);
        if (e.tiedTo == 0 && !sameValue(now[k], lastTexts_[k])) edited = true;
    }
    lastTexts_ = now;
    if (!writing_ && edited && shownRow_) endShownRow();
    emit designChanged();
    refresh();
}

EntryTexts DesignSession::entryTexts() const {
    EntryTexts texts = entries_.entryTexts();
    if (shownRow_)
        for (const EntryChange& w : shownRow_->winding)
            texts[static_cast<std::size_t>(w.edit)] = w.text.toStdString();
    return texts;
}

void DesignSession::write(const std::vector<EntryChange>& changes) {
    if (changes.empty()) return;
    const QScopedValueRollback writing(writing_, true);
    entries_.writeEntries(changes);
}

void DesignSession::endShownRow(const std::vector<EntryChange>& keep) {
    if (!shownRow_) return;
    const ShownRow ended = std::move(*shownRow_);
    shownRow_.reset();
    const EntryTexts shown = entries_.entryTexts();
    std::vector<EntryChange> back;
    for (std::size_t k = 0; k < ended.winding.size(); ++k) {
        const EntryChange& w = ended.winding[k];
        const bool typed = !sameValue(shown[static_cast<std::size_t>(w.edit)],
                                      ended.circuit[k].text.toStdString());
        const bool written =
            std::ranges::any_of(keep, [&](const EntryChange& c) { return c.edit == w.edit; });
        if (!typed && !written) back.push_back(w);
    }
    write(back);
    emit shownRowChanged();
}

void DesignSession::applyEntries(const std::vector<EntryChange>& changes) {
    endShownRow(changes);
    apply(changes);
}

void DesignSession::showRow(const std::vector<EntryChange>& changes, const ShownRow& row) {
    endShownRow(row.circuit);
    shownRow_ = row;
    emit shownRowChanged();
    std::vector<EntryChange> all = changes;
    all.insert(all.end(), row.circuit.begin(), row.circuit.end());
    apply(all);
}

void DesignSession::apply(const std::vector<EntryChange>& changes) {
    // The entries take the texts and run; the run's normalisation is no edit.
    const QScopedValueRollback writing(writing_, true);
    entries_.applyEntries(changes);
}

std::optional<DesignSession::RowShow> DesignSession::rowShow(const EntryTexts& design,
                                                             const LoadSpec& load, int row,
                                                             QString& why) {
    const LoadAtTuner at = loadAtTuner(load);
    if (at.error != RowError::None) {
        why = tr("Randul nu are o impedanta la acordor");
        return std::nullopt;
    }
    // The winding is read only for a switch position: a row on the whole
    // winding shows whatever the entries hold.
    TunerDesign winding;
    if (load.turns) {
        try {
            EntryTexts texts = design;
            winding = normaliseEntries(texts);
        } catch (const std::exception& e) {
            why = QString::fromUtf8(e.what());
            return std::nullopt;
        }
        if (!tapsFitWinding(winding, load)) {
            why = tr("Pozitia comutatorului randului nu se potriveste bobinajului");
            return std::nullopt;
        }
    }
    RowShow show;
    show.changes = loadEntryChanges(load.frequencyMhz, at.z.real(), at.z.imag());
    show.row.row = row + 1;
    if (load.turns) {
        // The coils' turns in circuit and the lengths that follow them, where
        // they differ from the winding (the ties follow at the run).
        const TunerDesign circuit = designForRow(winding, load);
        QStringList turns;
        for (const double t : *load.turns) turns << QString::fromStdString(numberText(t));
        show.row.caption =
            tr("[randul %1: spire %2]").arg(row + 1).arg(turns.join(QLatin1Char(' ')));
        for (const EntrySpec& e : kEntries) {
            if (e.tiedTo != 0) continue;
            if (e.field != DesignField::Turns && e.field != DesignField::Length) continue;
            const double value = designValue(circuit, e);
            if (value == designValue(winding, e)) continue;
            show.row.winding.push_back(
                {e.edit, QString::fromStdString(design[static_cast<std::size_t>(e.edit)])});
            show.row.circuit.push_back({e.edit, entryText(value)});
        }
    } else {
        show.row.caption = tr("[randul %1: toata infasurarea]").arg(row + 1);
    }
    return show;
}

DesignSession::EntriesShown DesignSession::entriesBefore(
    const std::vector<EntryChange>& changes) const {
    // The entries the step writes and those a row on show would give back,
    // each as it shows now, in the order written.
    std::vector<EntryChange> touched = changes;
    if (shownRow_)
        for (const EntryChange& c : shownRow_->circuit)
            if (std::ranges::none_of(touched,
                                     [&](const EntryChange& t) { return t.edit == c.edit; }))
                touched.push_back(c);
    return {entryTextsBefore(touched, entries_.entryTexts()), shownRow_};
}

void DesignSession::restoreEntries(const EntriesShown& before) {
    const bool rowChanges = shownRow_ != before.row;
    shownRow_ = before.row;
    if (rowChanges) emit shownRowChanged();
    apply(before.texts);
}

bool DesignSession::modified() const {
    // Typing in the entries without a file asks nothing, as ever; an edit of
    // the band analysis does, file or not.
    if (!undo_->isClean()) return true;
    return !file_.isEmpty() && entryTexts() != savedTexts_;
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
    const bool wasShown = shownRow_.has_value();
    shownRow_.reset();
    write(allEntries(savedTexts_));
    if (wasShown) emit shownRowChanged();
    replaceDocument(document);
    // A design saved while a row with a switch position was on show holds
    // that row's frequency and antenna with the whole winding: the first
    // such row comes on show again, so that the main window does not judge
    // the winding where the table judges the row's circuit.
    const auto normalised = [](const std::string& text) {
        try {
            return conversie(text);
        } catch (const std::exception&) {
            return text;
        }
    };
    for (std::size_t r = 0; r < document_.loads.size(); ++r) {
        const LoadSpec& load = document_.loads[r];
        if (!load.turns) continue;
        QString why;
        const std::optional<RowShow> show = rowShow(savedTexts_, load, static_cast<int>(r), why);
        if (!show || show->row.circuit.empty()) continue;
        const bool same = std::ranges::all_of(show->changes, [&](const EntryChange& c) {
            return normalised(c.text.toStdString()) ==
                   normalised(savedTexts_[static_cast<std::size_t>(c.edit)]);
        });
        if (!same) continue;
        write(show->row.circuit);
        shownRow_ = show->row;
        emit shownRowChanged();
        break;
    }
    emit opened(file_);
    entries_.run();
    return std::nullopt;
}

std::optional<DesignSession::SaveFailure> DesignSession::saveTo(const QString& path) {
    // What a run would read from the entries, without touching them.
    const EntryTexts texts = entryTexts();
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
