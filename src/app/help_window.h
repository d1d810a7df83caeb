#pragma once

class QWidget;

// The operator's guide in Portuguese, in a window of its own beside the main
// one (not modal: the list stays in reach). A second call brings the same
// window to the front.
void ShowOperatorGuide(QWidget *mainWindow);
