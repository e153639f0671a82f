/*
 * Holds the one installed player factory in a function-local static and makes each movie window's
 * player through it, or through the built-in movie widget when none is installed.
 */
#include "ui/dialogs/PlayerHost.h"

#include "platform/playerwidget/MoviePlayerWidget.h"

namespace {

PlayerFactory& installed() {
    static PlayerFactory factory;
    return factory;
}

} // namespace

void InstallPlayerFactory(PlayerFactory factory) {
    installed() = std::move(factory);
}

HostedPlayer MakePlayer(QWidget* parent) {
    if (installed())
        return installed()(parent);
    auto* widget = new player::MoviePlayerWidget(parent);
    return {widget, &widget->Player()};
}
