/*
 * Calls webplayer::PrepareApplication before constructing the application, then exits with
 * mdlMain::Main's result.
 */
#include "app/QuilloApplication.h"
#include "app/StartUp.h"
#include "platform/webplayer/PlayerScheme.h"

int main(int argc, char* argv[]) {
    webplayer::PrepareApplication();
    QuilloApplication app(argc, argv);
    return mdlMain::Main(app);
}
