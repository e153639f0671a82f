#pragma once

#include "platform/player/PlayerControl.h"

#include <functional>

class QWidget;

// The player control of the windows that play whole movies (preview, start-up movie, About box):
// a widget to place and the control that drives it, both owned by the widget's parent. The
// program installs the player that runs the movie's scripts; tests install a scripted one.
struct HostedPlayer {
    QWidget* view = nullptr;
    PlayerControl* control = nullptr;
};

using PlayerFactory = std::function<HostedPlayer(QWidget* parent)>;

// Installs `factory`; an empty one restores the default, our own renderer (no scripts).
void InstallPlayerFactory(PlayerFactory factory);

HostedPlayer MakePlayer(QWidget* parent);
