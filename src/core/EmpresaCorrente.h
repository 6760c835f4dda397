#pragma once
// The current company: the one company the windows work on, its working folder and the
// quick-print target that raw printing goes to while it is current. The start, the company
// choice and the company register make a company current through this one rule; each of
// them shows the company in the status bar in its own words.
#include <QString>
#include <cstdint>

namespace db {
class Recordset;
}

// What of a company row makes it current.
struct DadosEmpresa {
    std::int16_t codigo = 0;  // 0: no company
    QString razaoSocial;
    QString diretorioApontamento;      // the company's working folder
    QString diretorioImpressaoRapida;  // the company's quick-print target
};

// The company of the current row of a selection of dnvEmpresas that reads Codigo,
// RazaoSocial, DiretorioApontamento and DiretorioImpressaoRapida; no company when the
// selection stands on no row.
DadosEmpresa DadosDaEmpresa(const db::Recordset& rs);

// Makes `empresa` current (codigo 0: none):
// - gEmpresa := its code;
// - gPastaTrabalho := the program's folder, replaced by the company's folder when that is not
//   blank, then by the user's default folder gPastaPadrao when that is not blank; with no
//   company, the program's folder (gPastaPrograma);
// - gDiretorioImpressaoRapida := the general target of dnvParametroGeral, replaced by the
//   company's own when that is not blank; with no company, the general target.
// The general target is read first: a database failure (DbError) changes nothing.
void TornaEmpresaCorrente(const DadosEmpresa& empresa);

// The status bar's company caption: "Empresa: " with, when a company is current, its code,
// `separador` and its name.
QString LegendaEmpresa(const DadosEmpresa& empresa, const QString& separador);
