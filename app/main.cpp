#include "app/StartUp.h"
#include "platform/webplayer/PlayerScheme.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    webplayer::PrepareApplication();
    QApplication app(argc, argv);
    return mdlMain::Main(app);
}
