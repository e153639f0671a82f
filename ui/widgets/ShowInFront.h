#pragma once

class QWidget;

// Shows a window the user asked for in front of the others, with the keyboard, as a click on it
// would: a minimised window is restored, a hidden one shown, and either one raised and
// activated. A window already shown but covered comes forward the same way. Every command that
// shows a window (the trace window, the previews) shows it through here.
void ShowInFront(QWidget* window);
