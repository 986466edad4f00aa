#pragma once

#include "FormDescription.h"

#include <QString>
#include <QWidget>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessarin {

// Builds a Qt window's controls from its form description, as FormWindow
// builds the native ones: the window's name, caption, frame and fixed size,
// every control named, captioned and placed in its container, the lines, the
// default button and the tab order. The windows then look their controls up
// by name and connect their handlers; nothing is placed by hand.
class QtFormBuilder {
public:
    explicit QtFormBuilder(QWidget &window)
        : m_window(window)
    {
    }

    // The window's name, caption, frame and client size; a window of a stored
    // place is put there.
    void Window(const forms::WindowDescription &design);
    // Each control in its container, which comes before it in the list; the
    // grid control from its grid description (nullptr: the form has none).
    void Controls(std::span<const forms::ControlDescription *const> controls, const forms::GridDescription *grid);
    // A line element in its container, over the controls made before it: a
    // straight rule in the window text colour as a separator frame, any other
    // as a LineControl. The window owns the element made.
    QWidget *Line(const forms::LineDescription &line);
    // The default button, and the tab order with the first focus from the tab
    // indexes of the design.
    void Focus(std::span<const forms::ControlDescription *const> controls, std::string_view defaultButton) const;

    // A control made from the description; throws std::logic_error when
    // there is none of that name and kind, which is a fault of the window.
    template <class Control> Control *Find(const forms::ControlDescription &design) const
    {
        return Find<Control>(design.name);
    }
    template <class Control> Control *Find(std::string_view name) const
    {
        auto *found = m_window.findChild<Control *>(Text(name));
        if (found == nullptr)
            throw std::logic_error("the window has no control " + std::string(name));
        return found;
    }

    // A text of the descriptions (UTF-8) as the window shows it.
    static QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

private:
    QWidget *container(std::string_view name) const;

    QWidget &m_window;
};

} // namespace tessarin
