#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Setbouwer"));
    QLabel placeholder(QStringLiteral("Setbouwer"));
    placeholder.show();
    return QApplication::exec();
}
