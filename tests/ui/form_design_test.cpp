// The window as it opens: every control against the design table, the tab
// order, the schematic, and the calculation state before the first run.

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/entries.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

// Both Label and Picture are checked as QLabel; Kind only says which text and size rules apply.
enum class Kind { Label, Entry, Button, Radio, Picture };

// One row per direct child of the window, giving the control's design rectangle, text, font pixel
// size and weight, whether it is visible at opening, and its tab position.
struct Design {
    const char* name;
    Kind kind;
    QRect geometry;
    // nullptr: an entry's default from the table of entries, or any
    // non-empty text (the credit line)
    const char* text;
    int pixels;
    bool bold;
    bool shown;
    int tab;  // -1: takes no focus
};

// The families QFontInfo must resolve to: the serif family for Button1 only, and the sans family
// for every other control and for the window.
constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";

// clang-format off
const Design kDesign[] = {
    {"Label12", Kind::Label, {320, 8, 644, 24}, "ORVELANT, VALORILE CAPACITATILOR PENTRU ADAPTARE", 19, true, true, -1},
    {"Label14", Kind::Label, {664, 32, 336, 16}, nullptr, 13, true, true, -1},
    {"Label1", Kind::Label, {8, 8, 290, 20}, "Constantele aparatului, D si l in mm:", 16, true, true, -1},
    {"Label2", Kind::Label, {16, 48, 184, 13}, " L1  are  D=              ;  l=                ;  n=", 11, false, true, -1},
    {"Edit6", Kind::Entry, {72, 40, 41, 21}, nullptr, 11, false, true, 13},
    {"Edit18", Kind::Entry, {136, 40, 41, 21}, nullptr, 11, false, true, 18},
    {"Edit1", Kind::Entry, {208, 40, 41, 21}, nullptr, 11, false, true, 1},
    {"Label3", Kind::Label, {16, 96, 184, 13}, " L2  are  D=              ;  l=                ;  n=", 11, false, true, -1},
    {"Edit14", Kind::Entry, {72, 88, 41, 21}, nullptr, 11, false, true, 14},
    {"Edit19", Kind::Entry, {136, 88, 41, 21}, nullptr, 11, false, true, 19},
    {"Edit2", Kind::Entry, {208, 88, 41, 21}, nullptr, 11, false, true, 2},
    {"Label4", Kind::Label, {16, 144, 184, 13}, " L3  are  D=              ;  l=                ;  n=", 11, false, true, -1},
    {"Edit15", Kind::Entry, {72, 136, 41, 21}, nullptr, 11, false, true, 15},
    {"Edit20", Kind::Entry, {136, 136, 41, 21}, nullptr, 11, false, true, 20},
    {"Edit3", Kind::Entry, {208, 136, 41, 21}, nullptr, 11, false, true, 3},
    {"Label5", Kind::Label, {16, 192, 184, 13}, " L4  are  D=              ;  l=                ;  n=", 11, false, true, -1},
    {"Edit16", Kind::Entry, {72, 184, 41, 21}, nullptr, 11, false, true, 16},
    {"Edit21", Kind::Entry, {136, 184, 41, 21}, nullptr, 11, false, true, 21},
    {"Edit4", Kind::Entry, {208, 184, 41, 21}, nullptr, 11, false, true, 4},
    {"Label6", Kind::Label, {16, 240, 184, 13}, " L5  are  D=              ;  l=                ;  n=", 11, false, true, -1},
    {"Edit17", Kind::Entry, {72, 232, 41, 21}, nullptr, 11, false, true, 17},
    {"Edit22", Kind::Entry, {136, 232, 41, 21}, nullptr, 11, false, true, 22},
    {"Edit5", Kind::Entry, {208, 232, 41, 21}, nullptr, 11, false, true, 5},
    {"Label9", Kind::Label, {24, 272, 137, 20}, "Valorile variabile:", 16, true, true, -1},
    {"Label8", Kind::Label, {16, 304, 85, 13}, "Frecvanta [MHz]=", 11, false, true, -1},
    {"Edit7", Kind::Entry, {104, 296, 57, 21}, nullptr, 11, false, true, 6},
    {"Label10", Kind::Label, {16, 328, 316, 13}, "Capacitatea C1 [pf] intre              minim=                               maxim=", 11, false, true, -1},
    {"Edit8", Kind::Entry, {208, 320, 57, 21}, nullptr, 11, false, true, 7},
    {"Edit9", Kind::Entry, {336, 320, 57, 21}, nullptr, 11, false, true, 8},
    {"Label11", Kind::Label, {16, 352, 315, 13}, "Capacitatea C2 si C3 [pf] intre     minim=                               maxim=", 11, false, true, -1},
    {"Edit10", Kind::Entry, {208, 344, 57, 21}, nullptr, 11, false, true, 9},
    {"Edit11", Kind::Entry, {336, 344, 57, 21}, nullptr, 11, false, true, 10},
    {"Label13", Kind::Label, {16, 376, 315, 13}, "Impedanta antenei  [Ohm] ,  rezistiva R=                        reactiva X=", 11, false, true, -1},
    {"Edit12", Kind::Entry, {208, 368, 57, 21}, nullptr, 11, false, true, 11},
    {"Edit13", Kind::Entry, {336, 368, 57, 21}, nullptr, 11, false, true, 12},
    {"Image1", Kind::Picture, {8, 392, 417, 297}, "", 11, false, true, -1},
    {"Button1", Kind::Button, {456, 48, 177, 25}, "START CALCULE", 19, true, true, 0},
    {"RadioButton1", Kind::Radio, {504, 608, 201, 17}, "Curentul de intrare, I, componenta reala", 11, false, false, 34},
    {"RadioButton2", Kind::Radio, {504, 624, 233, 17}, "Curentul de intrare, I, componenta imaginara", 11, false, false, 35},
    {"RadioButton3", Kind::Radio, {760, 608, 225, 17}, "Impedanta de intrare, Z, componenta reala", 11, false, false, 36},
    {"RadioButton4", Kind::Radio, {760, 624, 249, 17}, "Impedanta de intrare, Z, componenta imaginara", 11, false, false, 37},
    {"Button2", Kind::Button, {504, 648, 75, 25}, "Rotire in sus", 11, false, false, 23},
    {"Button3", Kind::Button, {504, 672, 75, 25}, "Rotire in jos", 11, false, false, 24},
    {"Button4", Kind::Button, {584, 648, 75, 25}, "Rotire dreapta", 11, false, false, 25},
    {"Button5", Kind::Button, {584, 672, 75, 25}, "Rotire stanga", 11, false, false, 26},
    {"Button6", Kind::Button, {664, 648, 75, 25}, "Sus", 11, false, false, 27},
    {"Button7", Kind::Button, {664, 672, 75, 25}, "Jos", 11, false, false, 28},
    {"Button8", Kind::Button, {744, 648, 75, 25}, "Stanga", 11, false, false, 29},
    {"Button9", Kind::Button, {744, 672, 75, 25}, "Dreapta", 11, false, false, 30},
    {"Button10", Kind::Button, {824, 648, 75, 25}, "Zoom +", 11, false, false, 31},
    {"Button11", Kind::Button, {824, 672, 75, 25}, "Zoom -", 11, false, false, 32},
    {"Button12", Kind::Button, {904, 656, 81, 25}, "Valorile initiale", 11, false, false, 33},
};
// clang-format on

using FormDesign = WindowTest;

// Label, line edit and button are tried in that order. Any other widget gives an empty text, and
// so does Image1's label, which has no text, matching its "" row.
QString textOf(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    return {};
}

// Button requires a QPushButton, so a radio button, which is also a QAbstractButton, does not pass
// as Button. The final return is reached only for a value outside the listed kinds.
bool hasKind(QWidget* w, Kind kind) {
    switch (kind) {
        case Kind::Label:
        case Kind::Picture:
            return qobject_cast<QLabel*>(w) != nullptr;
        case Kind::Entry:
            return qobject_cast<QLineEdit*>(w) != nullptr;
        case Kind::Button:
            return qobject_cast<QPushButton*>(w) != nullptr;
        case Kind::Radio:
            return qobject_cast<QRadioButton*>(w) != nullptr;
    }
    return false;
}

TEST_F(FormDesign, WindowHasItsCaptionPlaceAndClientArea) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(form->pos(), QPoint(1, 1));
    EXPECT_EQ(form->size(), QSize(1023, 703));
    EXPECT_EQ(form->palette().color(QPalette::Window), form->palette().color(QPalette::Button));
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_FALSE(form->font().bold());
    EXPECT_EQ(QFontInfo(form->font()).family(), QString::fromLatin1(kSans));
}

TEST_F(FormDesign, EveryControlMatchesTheDesign) {
    // The design table has 52 rows and the window must have exactly 52 direct children; widgets
    // nested deeper are not counted.
    EXPECT_EQ(form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
              static_cast<qsizetype>(std::size(kDesign)));
    for (const Design& d : kDesign) {
        SCOPED_TRACE(d.name);
        QWidget* w = control(d.name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(hasKind(w, d.kind));
        // The radio buttons and Button2 to Button12 are expected to be hidden when the window
        // opens.
        EXPECT_EQ(w->isVisible(), d.shown);

        const QString text = textOf(w);
        if (d.kind == Kind::Entry) {
            // The digits after "Edit" are the entry's number, so "Edit18" gives 18 and its text
            // must be entrySpec(18)'s default. stoi throws if a name has no digits there.
            const std::string_view edit = std::string_view(d.name).substr(4);
            const EntrySpec& entry = entrySpec(std::stoi(std::string(edit)));
            EXPECT_EQ(text.toStdString(), std::string(entry.defaultText)) << entry.name;
        } else if (d.text) {
            EXPECT_EQ(text, QString::fromUtf8(d.text));
        } else {
            EXPECT_FALSE(text.trimmed().isEmpty());
        }

        const QFont font = w->font();
        EXPECT_EQ(font.pixelSize(), d.pixels);
        EXPECT_EQ(font.bold(), d.bold);
        EXPECT_EQ(QFontInfo(font).family(),
                  QString::fromLatin1(std::string_view(d.name) == "Button1" ? kSerif : kSans));

        EXPECT_EQ(w->pos(), d.geometry.topLeft());
        if (d.kind == Kind::Label) {
            // Labels are as wide as their text: the design width, or wider where
            // the substitute font needs it, never cutting the text.
            const int advance = qCeil(QFontMetricsF(font).horizontalAdvance(text));
            EXPECT_EQ(w->height(), d.geometry.height());
            EXPECT_GE(w->width(), d.geometry.width());
            EXPECT_GE(w->width(), advance);
            EXPECT_LE(w->width(), d.geometry.width() + 8);
        } else {
            EXPECT_EQ(w->size(), d.geometry.size());
        }
        // Exactly the rows with a tab position of 0 or more take tab focus, and no label does.
        EXPECT_EQ((w->focusPolicy() & Qt::TabFocus) != 0, d.tab >= 0);
    }
}

// Every button caption fits the room the style leaves for it at the design
// size: a radio button's text starts after its indicator and the spacing, a
// push button's inside its frame; a caption wider than that is cut off.
TEST_F(FormDesign, ButtonCaptionsFitTheirContentsRectangles) {
    const auto buttons = form->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 16);
    for (QAbstractButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        // The option is filled from the button's own state and text, so the style computes the
        // same contents rectangle it uses when painting.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement contents = QStyle::SE_RadioButtonContents;
        // Default and auto-default flags are copied because a style may leave less room inside a
        // default button's frame.
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            contents = QStyle::SE_PushButtonContents;
            if (push->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
        }
        const QRect room = button->style()->subElementRect(contents, &option, button);
        const int advance = QFontMetrics(button->font()).horizontalAdvance(button->text());
        EXPECT_LE(advance, room.width()) << "room " << room.left() << ".." << room.right();
        // The room must also lie wholly inside the button, or part of the caption would be cut
        // even when its width fits.
        EXPECT_GE(room.left(), 0);
        EXPECT_LE(room.right(), button->width() - 1);
    }
}

TEST_F(FormDesign, TabOrderFollowsTheDesign) {
    // The map orders names by tab position, and a position used twice would overwrite an earlier
    // name and leave fewer than 38.
    std::map<int, QString> byTab;
    for (const Design& d : kDesign)
        if (d.tab >= 0) byTab[d.tab] = QString::fromLatin1(d.name);
    std::vector<QString> expected;
    for (const auto& [tab, name] : byTab) expected.push_back(name);
    // The 38 are the 22 entries, Button1, the four radio buttons and Button2 to Button12, holding
    // positions 0 to 37 once each.
    ASSERT_EQ(expected.size(), 38u);

    std::vector<QString> chain;
    QWidget* first = control("Button1");
    QWidget* w = first;
    // The walk follows the whole focus chain from Button1 back round to it, including hidden
    // controls. The bound of 100 ends a chain that never returns to Button1.
    do {
        // Only controls that take tab focus are kept, and the window itself is left out.
        if ((w->focusPolicy() & Qt::TabFocus) && w != form.get()) chain.push_back(w->objectName());
        w = w->nextInFocusChain();
    } while (w != first && chain.size() < 100);
    EXPECT_EQ(chain, expected);
}

// Each entry covers only blanks of the label of its row: no letter of the
// label lies under an entry (a pixel of slack for antialiased glyph edges).
TEST_F(FormDesign, EntriesLieOverTheBlankRunsOfTheirLabels) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> rows = {
        {"Label2", {"Edit6", "Edit18", "Edit1"}},  {"Label3", {"Edit14", "Edit19", "Edit2"}},
        {"Label4", {"Edit15", "Edit20", "Edit3"}}, {"Label5", {"Edit16", "Edit21", "Edit4"}},
        {"Label6", {"Edit17", "Edit22", "Edit5"}}, {"Label8", {"Edit7"}},
        {"Label10", {"Edit8", "Edit9"}},           {"Label11", {"Edit10", "Edit11"}},
        {"Label13", {"Edit12", "Edit13"}},
    };
    for (const auto& [labelName, entries] : rows) {
        auto* label = control<QLabel>(labelName);
        const QFontMetricsF metrics(label->font());
        const QString text = label->text();
        for (const char* entryName : entries) {
            SCOPED_TRACE(std::string(labelName) + " / " + entryName);
            const QRect entry = control(entryName)->geometry();
            // Each label sits 8 pixels below the top of its entries, for example Label2 at y 48
            // under Edit6 at y 40.
            EXPECT_EQ(label->y(), entry.y() + 8);
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i] == u' ') continue;
                // A glyph's x position is the label's x plus the advance of the text before it, so
                // kerning and spacing count as they are drawn.
                const double start = label->x() + metrics.horizontalAdvance(text.left(i));
                const QRectF ink = metrics.boundingRect(text[i]).translated(start, 0);
                // A glyph counts as under an entry only if it reaches more than one pixel into it.
                // Example: Edit6 spans 72 to 112, so a glyph whose ink ends at 73 does not count,
                // since 73 > 73 is false.
                const bool under = ink.right() > entry.left() + 1 && ink.left() < entry.right() - 1;
                EXPECT_FALSE(under) << "letter '" << text.mid(i, 1).toStdString() << "' at "
                                    << ink.left() << ".." << ink.right();
            }
        }
    }
}

TEST_F(FormDesign, StartsWithRadioButton1CheckedAndAZeroCalculationState) {
    EXPECT_TRUE(control<QRadioButton>("RadioButton1")->isChecked());
    for (const char* other : {"RadioButton2", "RadioButton3", "RadioButton4"})
        EXPECT_FALSE(control<QRadioButton>(other)->isChecked()) << other;

    const TCircuitState& s = form->calcState();
    EXPECT_EQ(s.gridSize, 0);
    for (const TResultGrid* grid : {&s.gridReI, &s.gridImI, &s.gridReZ, &s.gridImZ}) {
        EXPECT_EQ(grid->gridMax, 0.0);
        EXPECT_EQ(grid->gridMin, 0.0);
        // The cells are read as kGridRoom × kGridRoom doubles, one after another, from
        // cells[0][0].
        EXPECT_TRUE(std::all_of(&grid->cells[0][0], &grid->cells[0][0] + kGridRoom * kGridRoom,
                                [](double v) { return v == 0.0; }));
    }
    for (const TCoil& coil : s.coils) EXPECT_EQ(coil.inductance, 0.0);
    EXPECT_EQ(s.freq, 0.0);
    EXPECT_EQ(form->viewState().zoom, 0.0);
    EXPECT_EQ(form->viewState().quantity, '\0');

    // Nothing is drawn before the first run.
    const QImage& drawn = surface();
    // Any pixel other than background on the drawing surface means something was drawn before the
    // first run.
    EXPECT_EQ(countDevicePixels(drawn, [](QRgb p) { return !isBackground(p); }), 0);
}

// The schematic is a two-colour picture shown unscaled from its top-left
// corner and cut to the control.
TEST_F(FormDesign, SchematicIsShownUnscaledAndCut) {
    auto* image = control<QLabel>("Image1");
    const QPixmap picture = image->pixmap();
    ASSERT_FALSE(picture.isNull());
    // The picture measures 418×300 while the control is 417×297, so one column and three rows fall
    // outside and are cut off.
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(418, 300));
    // A pixel ratio equal to the window's means the picture is drawn at the screen's own
    // resolution.
    EXPECT_EQ(picture.devicePixelRatio(), form->devicePixelRatioF());  // crisp on this screen

    // Both images are converted to RGB32 so that the comparison checks pixels only, not formats.
    const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage source = picture.toImage().convertToFormat(QImage::Format_RGB32);
    // Example: at a pixel ratio of 2, the grabbed image must be 834×594.
    ASSERT_EQ(shown.size(), QSize(417, 297) * shown.devicePixelRatio());
    // Equality with the source's top-left crop, pixel for pixel, shows the picture is neither
    // scaled nor offset.
    EXPECT_EQ(shown, source.copy(QRect(QPoint(0, 0), shown.size())));

    // Every device pixel of it, at whatever pixel ratio it was drawn.
    const int black = countDevicePixels(source, [](QRgb p) { return p == qRgb(0, 0, 0); });
    const int white = countDevicePixels(source, [](QRgb p) { return p == qRgb(255, 255, 255); });
    // Every pixel must be pure black or pure white, with no grey from smoothing.
    EXPECT_EQ(black + white, source.width() * source.height());
    EXPECT_GT(black, 2000);  // wires, parts and the texts
}

}  // namespace
}  // namespace tuner::test
