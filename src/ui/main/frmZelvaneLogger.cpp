// The main window's side of the bearing logger: its window is loaded once
// and shown or hidden by the logger button.
#include "ui/main/frmZelvane.h"

#include "ui/main/frmLogger.h"

void frmZelvane::loadLogger()
{
    if (!m_logger)
        m_logger = std::make_unique<frmLogger>(*this);
}

void frmZelvane::cmdLogger_Click()
{
    loadLogger();
    m_logger->setVisible(!m_logger->isVisible());
}
