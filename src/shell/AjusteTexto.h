#pragma once
// Windows placed by twips were drawn for one font; with the font in force a caption may be
// wider than its control. AjustaAoTexto widens every label and button of a window to its
// text, moves the controls to the right of one that grew (a whole column at a time, so that
// aligned boxes stay aligned), and grows the containers and the window to hold them. It only
// ever widens and moves right (a label lower than its font grows about its middle); what
// already fits keeps its twips. A date box widens to its whole date, and a tab control to
// hold its pages, each fitted on its own.
class QWidget;

void AjustaAoTexto(QWidget* janela);

// The width a label's or a button's text, or a date box's date, needs at its font; 0 for
// other controls.
int LarguraDoTexto(const QWidget* controle);
