#pragma once

#include "platform/FileOperations.h"

class QLabel;
class QProgressBar;

// Progress reported into a dialog's own bar and text line (instead of a progress window of its own).
// The dialog stays painted while the work runs; the user's input waits, as the dialog's buttons do.
class TBarProgress : public ProgressSink
{
public:
    TBarProgress(QProgressBar& bar, QLabel& text);

    void setTitle(const QString&) override { }
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    void setText(const QString& text) override;
    bool cancelled() override { return false; }

private:
    QProgressBar& m_bar;
    QLabel& m_text;
};
