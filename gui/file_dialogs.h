#pragma once
// The operator's file and folder choosers (Qt's own, in Chinese). Paths are host paths; an
// empty result is a cancel.

#include <QString>

class QWidget;

namespace gui {

// Starts in `initial_dir`, or in the nearest folder above it that exists.
QString ask_open_file(QWidget* parent, const QString& title, const QString& initial_dir,
                      const QString& filters);
// Starts at `start_folder`, or at the nearest folder above it that exists.
QString ask_folder(QWidget* parent, const QString& title, const QString& start_folder = {});

}  // namespace gui
