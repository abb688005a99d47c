#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "analysis/design_suggestions.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo {

// The Filter Designer's "Design to a requirement": a mask typed into its fields (passband
// edge and largest loss, stopband edge and least attenuation, least return loss; both
// edges of a band), "Suggest", and the table of designs that meet it, one row per family
// at its least order, fewest parts first, with the mask's figures of each on its ideal
// values with the inductor Q in force. "Use" hands the chosen row's design on.
//
// The panel only shows and reads: the Filter Designer asks suggestdesigns with its own band,
// load, branch next to the load and Q. A table shows only while it answers the question on
// the screen: any change of the fields (or of the designer's entries it was asked with,
// through forget()) takes it away.
class SuggestionPanel : public QWidget {
    Q_OBJECT

public:
    explicit SuggestionPanel(QWidget* parent = nullptr);

    // The kind of band the mask is for: a band pass or band stop shows both edges of its
    // passband and stopband. The fields start with a mask for each kind, until the user
    // types into them.
    void setband(BandType band);

    // Shows the requirement in force elsewhere (the response window's mask, a document's) in
    // the fields: each figure it gives, to its last digit; no return-loss limit as an empty
    // field. Figures it leaves to the design keep their texts. From then on the band no
    // longer refills the fields, as after typing into them; a table on show goes.
    void showmask(const MaskEntries& entries);
    // The fields as they start for the band, refilled by it again; no table.
    void restart();

    // The mask the fields hold, for the band last set. Throws ConversionError for a text that
    // does not read as a number; an empty return-loss field sets no limit.
    RequirementMask enteredmask() const;

    // Shows the answer to the question asked of the band set last (setband), or why there is
    // none.
    void showtable(const SuggestionTable& table);
    void showproblem(const QString& message);
    // Takes the answer away: it no longer answers the question on the screen.
    void forget();

    // The design of the chosen row; nothing when no row is chosen.
    std::optional<FilterRequest> chosen() const;

signals:
    // "Suggest" was clicked, or Enter pressed in one of the fields.
    void suggestasked();
    // "Use" (or a double click on a row) asks for the design of the chosen row.
    void usechosen(const FilterRequest& request);

private:
    enum Field { PassEdge, PassUpper, PassLoss, StopEdge, StopUpper, StopAttenuation, ReturnLoss, FieldCount };

    void startfields(BandType band);
    void usechosenrow();
    void showusable();

    BandType band_ = BandType::LowPass;
    bool typed_ = false;  // the user has typed into a field: the band no longer refills them
    std::vector<FilterRequest> rows_;  // the requests of the table's rows, in its order
    std::array<QLineEdit*, FieldCount> fields_{};
    QPushButton* SuggestButton;
    QPushButton* UseButton;
    QTableWidget* Suggestions;  // the table; object name "SuggestionTable"
    QLabel* SuggestionNote;
};

}  // namespace tarvo
