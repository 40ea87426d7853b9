#pragma once
// A review sheet: every picture of a generated asset folder laid out on a dark ground with its
// name beneath, plus each alien as the progress indicator shows it, partly filled.

#include <QImage>
#include <QString>

namespace artgen {

// `dir` is a folder that `writeAllPictures` filled. Needs a QGuiApplication for the labels.
QImage contactSheet(const QString& dir);

}  // namespace artgen
