#include "platform/ui/qt/GuardedApplication.h"

#include <QEvent>
#include <QMetaEnum>
#include <QPointer>

#include <exception>
#include <iostream>
#include <utility>

namespace levora::ui::qt {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

GuardedApplication::Handling::Handling(GuardedApplication& application,
                                       EventFailureHandling handling)
    : application_(application) {
    application_.handling_ = std::move(handling);
    application_.context_ = new QObject;
}

GuardedApplication::Handling::~Handling() {
    // Boxes still queued would show through a handling that is gone.
    delete application_.context_;
    application_.context_ = nullptr;
    application_.handling_ = {};
    application_.pending_.clear();
    application_.waiting_.clear();
}

std::string GuardedApplication::failureContext(const QObject* receiver, QEvent::Type type) {
    std::string context;
    for (const QObject* named = receiver; named != nullptr; named = named->parent()) {
        if (named->objectName().isEmpty()) continue;
        context = named->objectName().toStdString() + " ";
        break;
    }
    if (receiver != nullptr) context += receiver->metaObject()->className();
    const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    context += " - ";
    context += name != nullptr ? name : "event " + std::to_string(static_cast<int>(type));
    return context;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    // The handler may delete the receiver (a window closed by the failing event).
    const QPointer<QObject> alive = receiver;
    const QEvent::Type type = event->type();
    auto context = [&] { return failureContext(alive.data(), type); };
    try {
        return QApplication::notify(receiver, event);
    } catch (const RuntimeError& error) {
        failed(context(), error);
    } catch (const std::exception& error) {
        failed(context(), internalError(error.what()));
    } catch (...) {
        failed(context(), internalError("an exception of an unknown kind"));
    }
    return false;
}

void GuardedApplication::failed(const std::string& context, const RuntimeError& error) {
    if (!handling_.log) {
        std::cerr << applicationName().toStdString() << ": " << context << ": " << error.number()
                  << ' ' << error.description() << '\n';
        return;
    }
    const std::string key = context + '\n' + error.description();
    if (pending_.contains(key)) return;
    handling_.log(context, error);
    if (!handling_.show) return;
    pending_.insert(key);
    waiting_.emplace_back(key, error);
    // A box inside the failing event (a paint, a key half handled) would run
    // its event loop on top of it; it shows once that event is over.
    QMetaObject::invokeMethod(
        context_, [this] { showNext(); }, Qt::QueuedConnection);
}

void GuardedApplication::showNext() {
    if (waiting_.empty()) return;
    auto [key, error] = std::move(waiting_.front());
    waiting_.pop_front();
    // The box runs an event loop, in which the handling may end (the program
    // closing): it is not used from this call afterwards.
    const EventFailureHandling handling = handling_;
    const QPointer<QObject> owner = context_;
    try {
        handling.show(error);
    } catch (const std::exception& failure) {
        handling.log("Application - error box", internalError(failure.what()));
    } catch (...) {
        handling.log("Application - error box", internalError("an exception of an unknown kind"));
    }
    if (owner) pending_.erase(key);
}

}  // namespace levora::ui::qt
