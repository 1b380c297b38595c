#pragma once
// Start-up of the program: the window built and shown (testable on its own)
// and the event loop with the clean exit around it.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class MainWindow;
class QApplication;

// The program's main function; returns the event loop's result.
int qMain(int argc, char **argv);

// The stored interface language: 1 English, otherwise 0 Chinese (also for a
// missing file or key). Writes nothing.
int storedLanguage();

// Font, translator, main window with its catalogue, minimum size, centred
// and shown. The translator belongs to the application.
std::unique_ptr<MainWindow> startMainWindow(QApplication &app);

// Runs the event loop, lets the window send what the link still owes the
// device, then stops the link's threads before the window and the
// process-wide statics go; returns the loop's result.
int runMainWindow(QApplication &app, std::unique_ptr<MainWindow> window);

// Top-left of a window of this size centred on a screen of this geometry.
// The title bar stays on a screen smaller than the window.
QPoint centredPosition(const QRect &screen, const QSize &window);

// The compile date of this program as "yyyy.MM.dd".
QString buildDateString();
