#pragma once

#include <QFont>

// Tahoma, 13 pixels, regular: the font of the window and its controls.
QFont WindowFont();

// Tahoma, 11 pixels, bold: the labels over the connection boxes.
QFont ConnectionLabelFont();
