#pragma once

#include "platform/mail/MailMessage.h"
#include "platform/ui/Palette.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QProcess;
class QPushButton;
class QTextBrowser;

namespace lumitra::platform::mail {

// Where the desktop's mail client is reached: `xdg-email` hands a mail to
// the user's client, `xdg-mime` names the client that handles mailto:.
// Attachments are written to `outgoingDirectory` for the client to read.
struct MailClientTools {
    QString xdgEmail; // empty: not installed
    QString xdgMime;
    QString outgoingDirectory;

    // The programs found on PATH and a folder in the user's cache.
    static MailClientTools onThisMachine();
};

// The compose window: recipients and subject (editable), a preview of the
// body and the attachments, and Send, Save as .eml and Cancel. It reports
// one result through the completion, however it is closed, and then
// closes itself.
class MailComposeWindow : public QDialog {
    Q_OBJECT
public:
    MailComposeWindow(MailMessage message, MailClientTools tools, MailComposer::Completion completion,
                      const ui::Palette& palette, QWidget* parent = nullptr);
    ~MailComposeWindow() override;

    // The mail with the recipients and subject as they stand in the window.
    MailMessage message() const;
    // Recipients as typed, split at commas and semicolons.
    QStringList recipients() const;

    // Hands the mail to the mail client (asynchronously); a recipient that is
    // no plain address is refused in the window and nothing is reported.
    void send();
    // Writes the message as an .eml file and reports Saved, or Failed.
    void saveTo(const QString& path);
    void cancel();
    bool hasReported() const { return reported_; }

    QLineEdit* recipientsField() const { return to_; }
    QLineEdit* subjectField() const { return subject_; }
    QTextBrowser* bodyPreview() const { return body_; }
    QListWidget* attachmentList() const { return attachments_; }
    QPushButton* sendButton() const { return sendButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QLabel* statusLabel() const { return status_; }

    // The arguments for xdg-email: the subject, the body as plain text, each
    // attachment file, then the recipients, one argument each.
    static QStringList xdgEmailArguments(const MailMessage& message, const QStringList& attachmentPaths);
    // An HTML body as plain text for clients that take no HTML; links keep
    // their address: "iTunes link <https://...>".
    static QString plainBody(const MailMessage& message);
    // A file name that stays inside its folder.
    static QString safeFileName(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    void askWhereToSave();
    void report(MailComposeResult result, const QString& error = {});
    void handOffFinished(int exitCode, const QString& errorFile);
    bool writeAttachments(QStringList& paths, QString& folder, QString& error) const;

    MailMessage message_;
    MailClientTools tools_;
    MailComposer::Completion completion_;
    const ui::Palette& palette_;
    bool reported_ = false;
    QLineEdit* to_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QTextBrowser* body_ = nullptr;
    QListWidget* attachments_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* sendButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPointer<QProcess> handOff_;
};

} // namespace lumitra::platform::mail
