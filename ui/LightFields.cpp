// SPDX-License-Identifier: GPL-3.0-or-later
#include "LightFields.h"

#include <QPalette>
#include <QWidget>

void KeepLightField(QWidget* field) {
  QPalette colours = field->palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  colours.setColor(QPalette::Disabled, QPalette::Text, Qt::darkGray);
  colours.setColor(QPalette::Highlight, QColor(0, 0, 128));  // the classic selection
  colours.setColor(QPalette::HighlightedText, Qt::white);
  field->setPalette(colours);
}
