// The lookup window's result area: a tree of lexicon terms under a title, with the selected
// term's description, code and target code in up to three wrapped rows below it.
#pragma once

#include "LexiconTerms.h"

#include <QFrame>
#include <QTreeWidgetItem>

class QLabel;
class QTreeWidget;

// One term of the tree; its displayed text, with its marks, is column 0.
class TLexTreeNode : public QTreeWidgetItem {
public:
    explicit TLexTreeNode(const LexTermFields &fields);

    QString KUID, Code, CodeSys, CodeIEN, CodeDescription;
    QString TargetCode, TargetCodeSys, TargetCodeIEN, TargetCodeDescription;
    int ParentIndex = 0;
    QString ResultLine;
    // Its sub-terms have been fetched in place of the "Searching..." child.
    bool SubTermsLoaded = false;

    bool hasSubTerms() const { return KUID == QLatin1String("+"); }
    LexTermFields fields() const;
};

class TTreeGridFrame : public QFrame {
    Q_OBJECT
public:
    explicit TTreeGridFrame(QWidget *parent = nullptr);

    QTreeWidget *tv;
    QLabel *Title;
    QLabel *DescTitle, *CodeTitle, *TargetTitle;
    QLabel *DescText, *CodeText, *TargetText;

    bool ShowDescription() const { return FShowDescription; }
    void SetShowDescription(bool value);
    bool ShowCode() const { return FShowCode; }
    void SetShowCode(bool value);
    bool ShowTargetCode() const { return FShowTargetCode; }
    void SetShowTargetCode(bool value);
    int HorizPanelSpace() const { return FHorizPanelSpace; }
    void SetHorizPanelSpace(int value);
    int VertPanelSpace() const { return FVertPanelSpace; }
    void SetVertPanelSpace(int value);
    int SeparatorSpace() const { return FSeparatorSpace; }
    void SetSeparatorSpace(int value);

    TLexTreeNode *SelectedNode() const;
    void SetSelectedNode(TLexTreeNode *node);
    // The first node, in tree order, whose text up to a " *" equals the given text ignoring case.
    TLexTreeNode *FindNode(const QString &text) const;

    // Replaces the tree by these entries (and a node's children by its entries, for sub-terms).
    void SetTerms(const QList<LexTreeEntry> &entries);
    void SetSubTerms(TLexTreeNode *node, const QList<LexTreeEntry> &entries);
    void Clear();
    // Fills the rows from the selected node; empty when none is selected.
    void ShowSelectedHints();
    // How far from the tree's left edge the widest text of any node ends, for widening the window.
    int WidestTermText() const;

    // The height a row takes for a text wrapped to the width.
    int RowHeight(const QString &text, int width) const;

signals:
    void nodeSelected(TLexTreeNode *node);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LayoutRows();

    QWidget *separator;
    QWidget *hints;
    bool FShowDescription = true, FShowCode = true, FShowTargetCode = true;
    int FHorizPanelSpace = 8, FVertPanelSpace = 4, FSeparatorSpace = 4;
};
