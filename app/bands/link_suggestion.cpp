/*
 * Builds the link suggestion's sentence and runs the bar that keeps it current. Each setter
 * compares its input with the stored one and calls recompute only where something differs.
 * recompute copies the design, the loads and the SWR target into a BackgroundJob on the worker
 * pool and shows the search's progress as a percentage. When the job completes, the bar stores the
 * suggestion, rewrites the label, enables "Aplica n4" only where some n4 was found, and emits
 * suggestionReady. With no loads, no job runs: the empty-table sentence is shown at once.
 */
#include "app/bands/link_suggestion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tuner {

QString linkSuggestionText(const LinkSuggestion& s, int rows) {
    // An empty table is told apart first; otherwise bestN4 of 0 would report that no n4 matched,
    // with no row to try it on.
    if (rows == 0) return LinkSuggestionBar::tr("Legatura: niciun rand in tabel");
    // bestN4 of 0 means that no link turn count from kFirstLinkTurns to kLastLinkTurns matched any
    // row.
    if (s.bestN4 == 0)
        return LinkSuggestionBar::tr("Legatura: niciun n4 de la %1 la %2 nu adapteaza vreun rand")
            .arg(kFirstLinkTurns)
            .arg(kLastLinkTurns);
    return LinkSuggestionBar::tr("Legatura: n4 = %1 adapteaza %2 din %3 antene")
        .arg(s.bestN4)
        .arg(s.bestAntennas)
        .arg(s.antennas);
}

LinkSuggestionBar::LinkSuggestionBar(QWidget* parent)
    : QWidget(parent),
      design_(defaultDesign()),
      label_(new QLabel(this)),
      apply_(new QPushButton(tr("Aplica n4"), this)),
      job_(this) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_, 1);
    layout->addWidget(apply_);
    apply_->setEnabled(false);
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (suggestion_.bestN4 > 0) emit applyLinkTurns(suggestion_.bestN4);
    });
    // Gives the label its first text. With no loads yet, this shows the empty-table sentence and
    // emits suggestionReady without starting a job.
    recompute();
}

LinkSuggestionBar::~LinkSuggestionBar() {
    // Cancels the running search, so its completion, which writes this bar's label and members, is
    // not handed on once the bar is gone.
    job_.cancel();
}

QString LinkSuggestionBar::text() const {
    return label_->text();
}

void LinkSuggestionBar::setDesign(const TunerDesign& design) {
    if (design == design_) return;
    design_ = design;
    recompute();
}

void LinkSuggestionBar::setLoads(std::vector<LinkLoad> loads) {
    setInputs(design_, std::move(loads));
}

void LinkSuggestionBar::setInputs(const TunerDesign& design, std::vector<LinkLoad> loads) {
    const auto same = [](const LinkLoad& a, const LinkLoad& b) {
        return a.frequencyMhz == b.frequencyMhz && a.r == b.r && a.x == b.x &&
               a.antenna == b.antenna && a.turns == b.turns;
    };
    // The four-iterator std::equal also compares the lengths, so a list with one more or one fewer
    // load counts as changed and starts a new search.
    if (design == design_ &&
        std::equal(loads.begin(), loads.end(), loads_.begin(), loads_.end(), same))
        return;
    design_ = design;
    loads_ = std::move(loads);
    recompute();
}

void LinkSuggestionBar::setSwrTarget(double swr) {
    if (swr == swrTarget_) return;
    swrTarget_ = swr;
    recompute();
}

void LinkSuggestionBar::recompute() {
    // Stays disabled while a search runs, so "Aplica n4" cannot hand on an n4 found for inputs
    // that have since changed.
    apply_->setEnabled(false);
    if (loads_.empty()) {
        job_.cancel();
        suggestion_ = LinkSuggestion{};
        label_->setText(linkSuggestionText(suggestion_, 0));
        emit suggestionReady();
        return;
    }
    label_->setText(tr("Legatura: se cauta n4..."));
    // The job gets copies of the inputs, so the worker never reads members that the window's
    // thread may change while it runs.
    const TunerDesign design = design_;
    const std::vector<LinkLoad> loads = loads_;
    CoverageOptions options;
    options.swrTarget = swrTarget_;
    job_.start(
        [design, loads, options](std::stop_token stop, std::function<void(double)> report) {
            return suggestLinkTurns(design, loads, stop, report, options);
        },
        [this](LinkSuggestion s) {
            job_.finished();
            suggestion_ = std::move(s);
            label_->setText(linkSuggestionText(suggestion_, static_cast<int>(loads_.size())));
            // Only a found n4 can be applied; the click handler also checks bestN4 > 0 before
            // emitting.
            apply_->setEnabled(suggestion_.bestN4 > 0);
            emit suggestionReady();
        },
        [this](double fraction) {
            // The fraction is truncated, not rounded: 0.456 shows as 45 %.
            label_->setText(
                tr("Legatura: se cauta n4... %1 %").arg(static_cast<int>(fraction * 100)));
        });
}

}  // namespace tuner
