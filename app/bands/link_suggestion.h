#pragma once
// The link suggestion above the workbench's table: the number of turns of
// the link L4 that matches the most rows, e.g. "Legatura: n4 = 2 adapteaza 7
// din 9 randuri", and "Aplica n4", which hands it on. Recomputed on the worker
// pool when the design or the loads change.

#include <QString>
#include <QWidget>

#include <vector>

#include "app/support/background_job.h"
#include "coverage/link.h"
#include "model/design.h"

class QLabel;
class QPushButton;

namespace tuner {

// The sentence for a suggestion over `rows` rows.
QString linkSuggestionText(const LinkSuggestion& suggestion, int rows);

class LinkSuggestionBar : public QWidget {
    Q_OBJECT

  public:
    explicit LinkSuggestionBar(QWidget* parent = nullptr);
    ~LinkSuggestionBar() override;

    void setDesign(const TunerDesign& design);
    void setLoads(std::vector<LinkLoad> loads);
    // Both at once: one new search where either differs, none where neither
    // does.
    void setInputs(const TunerDesign& design, std::vector<LinkLoad> loads);
    // The SWR a row must reach to count as matched; a change seeks anew.
    void setSwrTarget(double swr);
    double swrTarget() const { return swrTarget_; }

    // The newest complete suggestion (its rows follow the loads' order).
    const LinkSuggestion& suggestion() const { return suggestion_; }
    bool busy() const { return job_.running(); }
    QString text() const;

  signals:
    // "Aplica n4" was pressed: the link's turns to write into the entries.
    void applyLinkTurns(int n4);
    void suggestionReady();

  private:
    void recompute();

    TunerDesign design_;
    std::vector<LinkLoad> loads_;
    double swrTarget_ = kDefaultSwrTarget;
    LinkSuggestion suggestion_;
    QLabel* label_;
    QPushButton* apply_;
    BackgroundJob<LinkSuggestion> job_;
};

}  // namespace tuner
