#pragma once
// The shared variables of the whole program: one instance each, read and assigned directly
// by every window on the one user-interface thread.
#include "Variante.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <QVariantList>
#include <array>
#include <cstdint>

// Connection and settings (assigned once at start-up; the start-up gives the defaults).
inline db::Connection gConexao;
inline QString gServidor;
inline QString gUsuarioSQL;
inline QString gSenhaSQL;          // never shown, logged or written anywhere
// The SQL console's reading role on the PostgreSQL server ("ILEITURA", "SLEITURA").
inline QString gUsuarioLeitura;
inline QString gSenhaLeitura;      // never shown, logged or written anywhere
inline QString gTipoAcesso;
inline QString gStringConexao;
inline QString gBancoDados;
inline QString gTipoHora;
inline QString gTipoImpressora;
inline QString gOrdemEmpregados;
// The customer variant of the settings key "ESPECIAL", read once at start-up.
inline Variante gEspecial;
inline QString gIdEmpregadoPadrao;
inline QString gTipoRelogio;
inline QString gSeparadorDecimal;
inline QString gImpressoraTexto;
// Maintenance login, from the settings ("MANUTUSR": user name, "MANUTSNH": libsodium hash
// of the password). Empty: no maintenance login. Never built into the program.
inline QString gUsuarioManutencao;
inline QString gSenhaManutencaoHash;
// "RAIZINSC": the registration number the SQL console's payroll recovery files under
// company 2.
inline QString gRaizInscricao;

// SQL dialect words.
inline QString gSqlSemRescisao;
inline QString gSqlSubstring;
inline QString gSqlContagem;

// Logged user and current company.
inline bool gLoginOk = false;
inline QString gUsuario;
inline QString gPermissoes;
inline QString gEmpresasPermitidas;
inline QString gEstruturasPermitidas;
inline QString gFiltroEstruturas;
// The values bound to the "?" placeholders of gFiltroEstruturas, in order; whoever appends
// the fragment to a statement appends these to its parameters.
inline QVariantList gFiltroEstruturasValores;
inline std::int16_t gNumeroUsuario = 0;
inline std::int16_t gEmpresa = 0;
inline QString gDataBase;

// Folders and print target.
inline QString gPastaTrabalho;
// The program's own working folder, which the current company's folder stands in for;
// recorded by the main window's load.
inline QString gPastaPrograma;
inline QString gPastaPadrao;
inline QString gDiretorioImpressaoRapida;

// Mode code of the multi-mode window about to open.
inline QString gModo;

// Audit fields.
inline QString gRotina;
inline QString gOpcao;
inline QString gAcao;
inline QString gChave;
inline db::Recordset gRsLog;

// Report page table: entry p is the first record of page p, entry n+1 one past the last
// record; it grows with the listing.
inline std::vector<std::int32_t> gInicioPagina = std::vector<std::int32_t>(2, 0);
inline std::int32_t gTotalPaginas = 0;
inline QString gTituloImpressao;

// Listing options handed back by an options dialog.
inline QString gRelatorioConfirmado;
inline QString gTipoRelatorio;
inline QString gOrdemRelatorio;
inline QString gEmpregadoInicial;
inline QString gEmpregadoFinal;
inline bool gCondicaoE = false;
inline bool gCondicaoE1 = false;
inline bool gCondicaoOu = false;
inline bool gCondicaoOu1 = false;
inline QString gDataInicial;
inline QString gDataFinal;
inline QString gRetornoInicial;
inline QString gRetornoFinal;
inline QString gMotivoAfastamento;
inline QString gComandoSQL;

// Restores every shared variable to its value at program start (tests start from here).
void ResetVariaveisGlobais();
