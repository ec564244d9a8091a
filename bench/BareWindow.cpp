// The least a Qt window program does to show a 377 x 502 picture with one line in each face the
// game's first frame uses, and to show a changed picture at once on each key press: the floor for
// start-up time, memory, idle CPU and the time from a key to the screen.
#include "Faces.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

class TBareWindow final : public QWidget {
public:
    TBareWindow() : Frame(376, 501, QImage::Format_RGB32) {
        setWindowTitle("bare window");
        setFixedSize(377, 502);
        Compose();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, Frame); }
    void keyPressEvent(QKeyEvent*) override {
        Lit = !Lit;
        Compose();
        repaint(); // on screen at once, as the game shows every frame
    }

private:
    // The game's faces as the game draws them: the side panel's, and the windows' own.
    void Compose() {
        Frame.fill(Lit ? 0xFF00FF00 : 0xFF00FFFF);
        QPainter painter(&Frame);
        QFont panel(FaceFor("Tahoma"), 12, QFont::Bold);
        panel.setPixelSize(16);
        panel.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(panel);
        painter.drawText(256, 200, "Score: 0");
        painter.setFont(FontFor(QFont("MS Sans Serif", 8)));
        painter.drawText(290, 490, "Bare");
    }

    QImage Frame;
    bool Lit = false;
};

} // namespace

int main(int, char** argv) {
    int argc = 1;
    QApplication application(argc, argv);
    TBareWindow window;
    window.show();
    return QApplication::exec();
}
