#pragma once

#include "ui/widgets/ControlEvents.h"

#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

// Runs a handler when an object receives events of one type (a box taking the focus, a label
// clicked), leaving the event to the object. The watch lives as long as the object.
namespace EventWatch {

namespace detail {

class Watch : public QObject {
public:
    Watch(QObject* watched, QEvent::Type type, std::function<void()> handler)
        : QObject(watched), type_(type), handler_(std::move(handler)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The focus coming back to a control that kept it is no new gain of the focus.
        const bool kept = ControlEvents::FocusKept(watched, *event);
        if (event->type() == type_ && !kept)
            handler_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> handler_;
};

} // namespace detail

inline void On(QObject* watched, QEvent::Type type, std::function<void()> handler) {
    new detail::Watch(watched, type, std::move(handler));
}

} // namespace EventWatch
