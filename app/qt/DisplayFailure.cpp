/*
 * Swaps in a message handler that queues Qt's messages in one process-wide store. On a fatal
 * message the handler searches the queue for platform plugin failures, prints one line to stderr
 * and ends the process with status 1. Otherwise Opened(), called directly or by the destructor,
 * puts the previous handler back and replays the queue in order.
 */
#include "DisplayFailure.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

struct THeld {
    QtMsgType Type;
    // A copy, since the context's pointer need not outlive the handler's call.
    QByteArray Category;
    QString Text;
};

struct THolding {
    QtMessageHandler Previous = nullptr;
    bool Active = false;
    std::vector<THeld> Messages;
};

// Static because Qt calls the handler as a plain function, with no object passed along.
THolding& Holding() {
    static THolding holding;
    return holding;
}

QString Quoted(const QString& Name) {
    return "\"" + Name + "\"";
}

// What the first held message matching Pattern says in its first captured part, or "".
QString Captured(const std::vector<THeld>& Messages, const QRegularExpression& Pattern) {
    for (const THeld& message : Messages)
        if (const auto match = Pattern.match(message.Text); match.hasMatch())
            return match.captured(1);
    return {};
}

// What one platform plugin's failure means to a player, from what the plugin said.
QString WhyPlatformFailed(const QString& Platform, const std::vector<THeld>& Messages) {
    if (Platform == "xcb") {
        const QString display = qEnvironmentVariable("DISPLAY");
        if (display.isEmpty()) return "no X display is named (DISPLAY is not set)";
        return "the X display " + Quoted(display) + " cannot be reached";
    }
    if (Platform == "wayland") {
        const QString display = Quoted(qEnvironmentVariable("WAYLAND_DISPLAY", "wayland-0"));
        const QString why =
            Captured(Messages, QRegularExpression(R"(Failed to create wl_display \((.*)\))"));
        return "the Wayland display " + display + " cannot be reached" +
               (why.isEmpty() ? QString() : " (" + why + ")");
    }
    return "Qt's " + Quoted(Platform) + " platform could not be started";
}

// The one line for a start-up that Qt gave up on.
QString WhyNoWindow(const std::vector<THeld>& Messages) {
    // Could not load the Qt platform plugin "xcb" captures load and xcb, so WhyPlatformFailed
    // explains it; with find, the platform is reported as not installed.
    const QRegularExpression failed(
        R"re(Could not (load|find) the Qt platform plugin "([^"]*)")re");
    QStringList reasons;
    for (const THeld& message : Messages) {
        const auto match = failed.match(message.Text);
        if (!match.hasMatch()) continue;
        const QString platform = match.captured(2);
        reasons << (match.captured(1) == "find"
                        ? "Qt's " + Quoted(platform) + " platform is not installed"
                        : WhyPlatformFailed(platform, Messages));
    }
    reasons.removeDuplicates();
    // Without a plugin message, the first line of the last one stands in; back() is valid because
    // Hold pushes the fatal message before calling here.
    if (reasons.isEmpty()) reasons << Messages.back().Text.section('\n', 0, 0);
    return "cannot open a window: " + reasons.join("; ") + "; start it from a desktop session";
}

void Hold(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    THolding& holding = Holding();
    holding.Messages.push_back({Type, Context.category, Text});
    if (Type != QtFatalMsg) return;
    std::fprintf(stderr, "kladus: %s\n", qPrintable(WhyNoWindow(holding.Messages)));
    // Qt would abort on return; nothing of the program is open yet that an exit would flush.
    _exit(1);
}

} // namespace

TDisplayFailure::TDisplayFailure() {
    THolding& holding = Holding();
    holding.Active = true;
    holding.Previous = qInstallMessageHandler(Hold);
}

TDisplayFailure::~TDisplayFailure() {
    Opened();
}

void TDisplayFailure::Opened() {
    THolding& holding = Holding();
    // Makes a repeated call do nothing, such as the destructor's after RunKladus has already
    // called this.
    if (!holding.Active) return;
    holding.Active = false;
    // Restored before the replay, or each message would come back to Hold and grow the vector
    // being iterated.
    qInstallMessageHandler(holding.Previous);
    for (const THeld& message : holding.Messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.Category.constData());
        qt_message_output(message.Type, context, message.Text);
    }
    holding.Messages.clear();
}
