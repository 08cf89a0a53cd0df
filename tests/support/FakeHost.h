// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "run/EditorRun.h"

// The run's host without a window: records what the run shows.
struct FakeHost : sorvel::RunHost {
  std::string editor;
  std::string output = "textout.txt";
  std::string caption = "&Редактировать";
  std::string status;
  std::vector<std::string> captions;  // every caption set, in order

  std::string EditorText() const override { return editor; }
  void SetEditorText(const std::string& bytes) override { editor = bytes; }
  std::string OutputFileName() const override { return output; }
  std::string RunButtonCaption() const override { return caption; }
  void SetRunButtonCaption(const std::string& text) override {
    caption = text;
    captions.push_back(text);
  }
  void SetStatusText(const std::string& text) override { status = text; }
};
