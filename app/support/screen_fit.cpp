/*
 * Sizes and centres a window inside its screen's available area, allowing for the window manager's
 * frame. The frame is the gap between frameGeometry() and geometry(). Before the window is shown
 * that gap is zero, so a guessed frame with a title bar at least 40 px tall is used instead.
 */
#include "app/support/screen_fit.h"

#include <QMargins>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace tuner {

void fitToScreen(QWidget& window, QSize wanted) {
    const QScreen* screen = window.screen();
    // With no screen there is no area to fit into, so the wanted size is taken as is.
    if (screen == nullptr) {
        window.resize(wanted);
        return;
    }
    const QRect area = screen->availableGeometry();
    // The frame the window manager adds is known only once the window shows:
    // until then, room for a tall title bar.
    QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                   window.geometry().top() - window.frameGeometry().top(),
                   window.frameGeometry().right() - window.geometry().right(),
                   window.frameGeometry().bottom() - window.geometry().bottom());
    if (frame.isNull()) {
        const int title =
            std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 40);
        frame = QMargins(4, title + 4, 4, 4);
    }
    const QSize room(area.width() - frame.left() - frame.right(),
                     area.height() - frame.top() - frame.bottom());
    // The minimum size wins over the room, so on a small screen the window may still extend past
    // the area. For example, wanted 900x700 with room 800x650 gives 800x650.
    const QSize size = wanted.boundedTo(room).expandedTo(window.minimumSize());
    window.resize(size);
    // move() places the frame's corner.
    const int outerWidth = size.width() + frame.left() + frame.right();
    const int outerHeight = size.height() + frame.top() + frame.bottom();
    // max(0, …) pins an oversized window to the area's top-left corner rather than pushing it off
    // the left or top edge.
    window.move(area.left() + std::max(0, (area.width() - outerWidth) / 2),
                area.top() + std::max(0, (area.height() - outerHeight) / 2));
}

}  // namespace tuner
