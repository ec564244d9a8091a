#include "FormFont.h"

#include "Faces.h"

#include <QEvent>
#include <QWidget>

namespace {

class TFormFont final : public QObject {
public:
    explicit TFormFont(QWidget& Window) : QObject(&Window), Window(Window), Named(Window.font()) {
        Apply();
        Window.installEventFilter(this);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == &Window && Event->type() == QEvent::ScreenChangeInternal) Apply();
        return false;
    }

private:
    void Apply() { Window.setFont(FontFor(Named, Window.devicePixelRatioF())); }

    QWidget& Window;
    const QFont Named; // as the form file gives it, before any face stands in
};

} // namespace

void KeepFormFont(QWidget& Window) {
    new TFormFont(Window); // owned by the window
}
