// The least a Qt window program does to show a 377 x 502 picture: the floor for start-up time
// and memory.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

class TBareWindow final : public QWidget {
public:
    TBareWindow() : Frame(376, 501, QImage::Format_RGB32) {
        Frame.fill(0xFF00FFFF);
        setWindowTitle("bare window");
        setFixedSize(377, 502);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, Frame); }

private:
    QImage Frame;
};

} // namespace

int main(int, char** argv) {
    int argc = 1;
    QApplication application(argc, argv);
    TBareWindow window;
    window.show();
    return QApplication::exec();
}
