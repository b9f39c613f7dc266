// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/commandlinetexts.h"

#include <array>

namespace solvano {
namespace {

using Texts = std::array<const char *, 4>; // by Language

// By CommandLineText. A help's columns line up in each language.
const Texts kTexts[] = {
    // MainHelp
    {R"(Uso: solvano [COMMAND] [OPTIONS]

Senza un comando apre la finestra del convertitore.

Comandi:
  convert  converte un importo a oggi o in un giorno qualsiasi dal 1999
  rates    stampa i tassi delle 52 valute in un giorno
  update   aggiorna subito i tassi, o scarica l'intera storia della BCE
  show     mostra una conversione nella finestra dei tassi nel tempo

  solvano COMMAND --help  mostra le opzioni di ogni comando
  solvano --version       mostra la versione)",
     R"(Usage: solvano [COMMAND] [OPTIONS]

Without a command, opens the converter's window.

Commands:
  convert  convert an amount on today or any day since 1999
  rates    print the rates of the 52 currencies on a day
  update   refresh the rates now, or fetch the ECB's whole history
  show     show a conversion in the window of the rates over time

  solvano COMMAND --help  shows each command's options
  solvano --version       shows the version)",
     R"(Utilisation : solvano [COMMAND] [OPTIONS]

Sans commande, ouvre la fenêtre du convertisseur.

Commandes :
  convert  convertit un montant à aujourd'hui ou à tout jour depuis 1999
  rates    affiche les taux des 52 monnaies à un jour donné
  update   actualise les taux, ou télécharge tout l'historique de la BCE
  show     montre une conversion dans la fenêtre de l'historique des taux

  solvano COMMAND --help  montre les options de chaque commande
  solvano --version       montre la version)",
     R"(Uso: solvano [COMMAND] [OPTIONS]

Sin orden, abre la ventana del conversor.

Órdenes:
  convert  convierte un importe a hoy o a cualquier día desde 1999
  rates    muestra los tipos de las 52 monedas en un día
  update   actualiza ahora los tipos, o descarga todo el historial del BCE
  show     muestra una conversión en la ventana del historial de tipos

  solvano COMMAND --help  muestra las opciones de cada orden
  solvano --version       muestra la versión)"},

    // ConvertHelp
    {R"(Uso: solvano convert [--on YYYY-MM-DD] [-q] AMOUNT FROM [TO]
     solvano convert --batch [--on YYYY-MM-DD] [-q] < LINES

Converte AMOUNT dalla valuta FROM in TO (l'euro se omessa). FROM e TO sono
codici ISO in maiuscole o minuscole (usd) o nomi esatti ("USA Dollars").
Senza --on, o con oggi, usa i tassi di oggi come li usa la finestra
principale: la sua coppia con il fattore salvato, ogni altra coppia con i
tassi salvati, o con il giorno più recente dell'archivio dei tassi passati
quando i tassi salvati seguono la BCE e sono più vecchi; non scrive nulla.
Un giorno passato prende il tasso della BCE della sua ultima pubblicazione
in quel giorno o prima, e il tasso fisso di una valuta sostituita
dall'euro dal suo giorno dell'euro. I giorni passati prendono anche gli
altri codici della storia della BCE (RUB, ROL, TRL).

  --on YYYY-MM-DD  il giorno dei tassi
  -q, --quiet      stampa solo l'importo convertito
  --batch          legge righe "[YYYY-MM-DD] AMOUNT FROM [TO]" dallo standard
                   input e stampa una riga per ciascuna, in ordine; le righe
                   vuote e quelle che iniziano con # non stampano nulla; una
                   riga che fallisce stampa una riga vuota e il suo motivo
                   sullo standard error
  -h, --help       mostra questo aiuto

Un importo ha un solo separatore decimale, un punto o una virgola, e nessun
raggruppamento.
Stato di uscita: 0 fatto, 1 manca un tasso, 2 riga di comando errata.)",
     R"(Usage: solvano convert [--on YYYY-MM-DD] [-q] AMOUNT FROM [TO]
       solvano convert --batch [--on YYYY-MM-DD] [-q] < LINES

Converts AMOUNT from the currency FROM into TO (the euro when left out).
FROM and TO are ISO codes in any letter case (usd) or names exactly
("USA Dollars"). Without --on, or with today, today's rates are used, as
the main window uses them: the main window's pair with its saved factor,
any other pair with the saved rates, or with the newest day the store of
past rates holds when the saved rates follow the ECB and are older; nothing
is written. A past day takes the ECB's rate of its latest
publication on or before that day, and the fixed rate of a currency the
euro replaced from its euro day. Past days also take the other codes the
ECB's history holds (RUB, ROL, TRL).

  --on YYYY-MM-DD  the day of the rates
  -q, --quiet      print the converted amount alone
  --batch          read lines "[YYYY-MM-DD] AMOUNT FROM [TO]" from standard
                   input and print one line for each, in order; blank lines
                   and lines starting with # print nothing; a line that fails
                   prints an empty line and its reason on standard error
  -h, --help       show this help

An amount has one decimal mark, a dot or a comma, and no grouping.
Exit status: 0 done, 1 a rate is missing, 2 a wrong command line.)",
     R"(Utilisation : solvano convert [--on YYYY-MM-DD] [-q] AMOUNT FROM [TO]
              solvano convert --batch [--on YYYY-MM-DD] [-q] < LINES

Convertit AMOUNT de la monnaie FROM en TO (l'euro si omise). FROM et TO
sont des codes ISO en majuscules ou minuscules (usd) ou des noms exacts
("USA Dollars"). Sans --on, ou avec aujourd'hui, les taux d'aujourd'hui,
comme la fenêtre principale les utilise : sa paire avec son facteur
enregistré, toute autre paire avec les taux enregistrés, ou avec le jour le
plus récent de la base des taux passés quand les taux enregistrés suivent
la BCE et sont plus anciens ; rien n'est écrit. Un jour passé prend le taux
de la BCE de sa dernière publication ce jour-là ou avant, et le taux fixe
d'une monnaie remplacée par l'euro à partir de son jour de l'euro. Les
jours passés prennent aussi les autres codes de l'historique de la BCE
(RUB, ROL, TRL).

  --on YYYY-MM-DD  le jour des taux
  -q, --quiet      n'affiche que le montant converti
  --batch          lit des lignes "[YYYY-MM-DD] AMOUNT FROM [TO]" sur l'entrée
                   standard et affiche une ligne pour chacune, dans l'ordre ;
                   les lignes vides et celles qui commencent par # n'affichent
                   rien ; une ligne en échec affiche une ligne vide et sa
                   raison sur la sortie d'erreur
  -h, --help       affiche cette aide

Un montant a une seule marque décimale, un point ou une virgule, et aucun
groupement.
Code de sortie : 0 fait, 1 un taux manque, 2 une ligne de commande erronée.)",
     R"(Uso: solvano convert [--on YYYY-MM-DD] [-q] AMOUNT FROM [TO]
     solvano convert --batch [--on YYYY-MM-DD] [-q] < LINES

Convierte AMOUNT de la moneda FROM a TO (el euro si se omite). FROM y TO
son códigos ISO en mayúsculas o minúsculas (usd) o nombres exactos
("USA Dollars"). Sin --on, o con hoy, usa los tipos de hoy como los usa la
ventana principal: su par con el valor guardado, cualquier otro par con los
tipos guardados, o con el día más reciente del almacén de tipos pasados
cuando los tipos guardados siguen al BCE y son más antiguos; no se escribe
nada. Un día pasado toma el tipo del BCE de su última publicación en ese
día o antes, y el tipo fijo de una moneda que el euro sustituyó desde su
día del euro. Los días pasados toman también los otros códigos del
historial del BCE (RUB, ROL, TRL).

  --on YYYY-MM-DD  el día de los tipos
  -q, --quiet      muestra solo el importe convertido
  --batch          lee líneas "[YYYY-MM-DD] AMOUNT FROM [TO]" de la entrada
                   estándar y muestra una línea por cada una, en orden; las
                   líneas vacías y las que empiezan por # no muestran nada;
                   una línea que falla muestra una línea vacía y su motivo
                   en la salida de errores
  -h, --help       muestra esta ayuda

Un importe tiene una sola marca decimal, un punto o una coma, y ninguna
agrupación.
Estado de salida: 0 hecho, 1 falta un tipo, 2 una línea de órdenes errónea.)"},

    // RatesHelp
    {R"(Uso: solvano rates [--on YYYY-MM-DD]

Stampa una riga d'intestazione, poi le 52 valute del programma, una per
riga: codice, nome, unità per euro, il giorno del tasso e da dove viene:
"ECB" e il suo giorno, "fixed" (un tasso di conversione dell'euro),
"yours" (il tuo tasso), "start" (il valore iniziale del programma), l'host
di un altro indirizzo, o "none", con il motivo sullo standard error. Senza
--on, o con oggi, i tassi di oggi come li usa tutto il programma: quelli
salvati, o il giorno più recente dell'archivio dei tassi passati quando
seguono la BCE e sono più vecchi; un giorno passato prende la storia della
BCE e i tassi fissi.

  --on YYYY-MM-DD  il giorno dei tassi
  -h, --help       mostra questo aiuto

Stato di uscita: 0 fatto, 1 la storia non si può leggere, 2 riga di comando
errata.)",
     R"(Usage: solvano rates [--on YYYY-MM-DD]

Prints a header row, then the program's 52 currencies, one a line: code,
name, units per euro, the day of the rate and where it came from: "ECB"
and its day, "fixed" (a euro conversion rate), "yours" (your own rate),
"start" (the program's start value), the host of another address, or
"none", with the reason on standard error. Without --on, or with today,
today's rates as every face uses them: the saved ones, or the newest day
the store of past rates holds when they follow the ECB and are older; a
past day takes the ECB's history and the fixed rates.

  --on YYYY-MM-DD  the day of the rates
  -h, --help       show this help

Exit status: 0 done, 1 the history cannot be read, 2 a wrong command line.)",
     R"(Utilisation : solvano rates [--on YYYY-MM-DD]

Affiche une ligne d'en-tête, puis les 52 monnaies du programme, une par
ligne : code, nom, unités par euro, le jour du taux et son origine : "ECB"
et son jour, "fixed" (un taux de conversion de l'euro), "yours" (votre
propre taux), "start" (la valeur de départ du programme), l'hôte d'une
autre adresse, ou "none", avec la raison sur la sortie d'erreur. Sans
--on, ou avec aujourd'hui, les taux d'aujourd'hui comme tout le programme
les utilise : ceux enregistrés, ou le jour le plus récent de la base des
taux passés quand ils suivent la BCE et sont plus anciens ; un jour passé
prend l'historique de la BCE et les taux fixes.

  --on YYYY-MM-DD  le jour des taux
  -h, --help       affiche cette aide

Code de sortie : 0 fait, 1 l'historique ne peut être lu, 2 une ligne de
commande erronée.)",
     R"(Uso: solvano rates [--on YYYY-MM-DD]

Muestra una fila de cabecera y luego las 52 monedas del programa, una por
línea: código, nombre, unidades por euro, el día del tipo y su origen:
"ECB" y su día, "fixed" (un tipo de conversión del euro), "yours" (su
propio tipo), "start" (el valor inicial del programa), el host de otra
dirección, o "none", con el motivo en la salida de errores. Sin --on, o
con hoy, los tipos de hoy como los usa todo el programa: los guardados, o
el día más reciente del almacén de tipos pasados cuando siguen al BCE y
son más antiguos; un día pasado toma el historial del BCE y los tipos
fijos.

  --on YYYY-MM-DD  el día de los tipos
  -h, --help       muestra esta ayuda

Estado de salida: 0 hecho, 1 el historial no se puede leer, 2 una línea de
órdenes errónea.)"},

    // UpdateHelp
    {R"(Uso: solvano update
     solvano update --history [FILE]

Senza opzioni: ciò che fa l'aggiornamento automatico, subito. Finché
l'indirizzo salvato dei tassi è quello della BCE, scarica i suoi ultimi
tassi e, quando sono più recenti di quelli salvati, li salva con il fattore
della coppia salvata. Poi i giorni del documento vanno nell'archivio dei
tassi passati.

  --history [FILE]  scarica l'intera storia della BCE dal 1999 (l'indirizzo
                    "ECBHistory" delle impostazioni), o importa FILE, una
                    storia già su disco (lo ZIP o l'XML della BCE),
                    nell'archivio dei tassi passati; nient'altro è scritto
  -h, --help        mostra questo aiuto

Stato di uscita: 0 fatto, 1 l'aggiornamento non è riuscito, 2 riga di
comando errata.)",
     R"(Usage: solvano update
       solvano update --history [FILE]

Without an option: what the automatic refresh does, now. While the rates'
saved address is the ECB's, downloads its latest rates and, when they are
newer than the saved ones, saves them with the factor of the saved pair.
Then the document's days go to the store of past rates.

  --history [FILE]  download the ECB's whole history since 1999 (the
                    "ECBHistory" address of the settings), or import FILE,
                    a history already on disk (the ECB's ZIP or XML), into
                    the store of past rates; nothing else is written
  -h, --help        show this help

Exit status: 0 done, 1 the update failed, 2 a wrong command line.)",
     R"(Utilisation : solvano update
              solvano update --history [FILE]

Sans option : ce que fait la mise à jour automatique, maintenant. Tant que
l'adresse enregistrée des taux est celle de la BCE, télécharge ses derniers
taux et, quand ils sont plus récents que ceux enregistrés, les enregistre
avec le facteur de la paire enregistrée. Puis les jours du document vont
dans la base des taux passés.

  --history [FILE]  télécharge tout l'historique de la BCE depuis 1999
                    (l'adresse "ECBHistory" des réglages), ou importe FILE,
                    un historique déjà sur disque (le ZIP ou le XML de la
                    BCE), dans la base des taux passés ; rien d'autre n'est
                    écrit
  -h, --help        affiche cette aide

Code de sortie : 0 fait, 1 la mise à jour a échoué, 2 une ligne de commande
erronée.)",
     R"(Uso: solvano update
     solvano update --history [FILE]

Sin opción: lo que hace la actualización automática, ahora. Mientras la
dirección guardada de los tipos sea la del BCE, descarga sus últimos tipos
y, cuando son más recientes que los guardados, los guarda con el valor del
par guardado. Después los días del documento van al almacén de tipos
pasados.

  --history [FILE]  descarga todo el historial del BCE desde 1999 (la
                    dirección "ECBHistory" de la configuración), o importa
                    FILE, un historial ya en disco (el ZIP o el XML del
                    BCE), al almacén de tipos pasados; no se escribe nada más
  -h, --help        muestra esta ayuda

Estado de salida: 0 hecho, 1 la actualización falló, 2 una línea de órdenes
errónea.)"},

    // ShowHelp
    {R"(Uso: solvano show [--on YYYY-MM-DD] AMOUNT FROM [TO]

Mostra la conversione nella finestra "Tassi nel tempo": in quella del
Solvano in esecuzione se ce n'è uno, altrimenti in una nuova. FROM e TO
sono codici ISO in maiuscole o minuscole o nomi esatti, come per
"solvano convert"; TO è l'euro se omessa, il giorno è oggi se --on è
omesso.

  --on YYYY-MM-DD  il giorno dei tassi
  -h, --help       mostra questo aiuto)",
     R"(Usage: solvano show [--on YYYY-MM-DD] AMOUNT FROM [TO]

Shows the conversion in the "Rates over time" window: in the running
Solvano's window when one runs, otherwise in a new one. FROM and TO are ISO
codes in any letter case or names exactly, as for "solvano convert"; TO is
the euro when left out, the day today when --on is left out.

  --on YYYY-MM-DD  the day of the rates
  -h, --help       show this help)",
     R"(Utilisation : solvano show [--on YYYY-MM-DD] AMOUNT FROM [TO]

Montre la conversion dans la fenêtre "Historique des taux" : dans celle du
Solvano en cours quand il y en a un, sinon dans une nouvelle. FROM et TO
sont des codes ISO en majuscules ou minuscules ou des noms exacts, comme
pour "solvano convert" ; TO est l'euro si omise, le jour aujourd'hui si
--on est omis.

  --on YYYY-MM-DD  le jour des taux
  -h, --help       affiche cette aide)",
     R"(Uso: solvano show [--on YYYY-MM-DD] AMOUNT FROM [TO]

Muestra la conversión en la ventana "Historial de tipos": en la del Solvano
en ejecución si hay uno, si no en una nueva. FROM y TO son códigos ISO en
mayúsculas o minúsculas o nombres exactos, como para "solvano convert"; TO
es el euro si se omite, el día es hoy si se omite --on.

  --on YYYY-MM-DD  el día de los tipos
  -h, --help       muestra esta ayuda)"},

    // NotACommand
    {"'%1' non è un comando: solvano convert, rates, update o show (vedere \"solvano --help\")",
     "'%1' is not a command: solvano convert, rates, update or show (see \"solvano --help\")",
     "'%1' n'est pas une commande : solvano convert, rates, update ou show (voir \"solvano "
     "--help\")",
     "'%1' no es una orden: solvano convert, rates, update o show (véase \"solvano --help\")"},
    // DayNeeded
    {"--on richiede un giorno, scritto YYYY-MM-DD", "--on needs a day, written YYYY-MM-DD",
     "--on demande un jour, écrit YYYY-MM-DD", "--on necesita un día, escrito YYYY-MM-DD"},
    // NotADay
    {"'%1' non è un giorno scritto YYYY-MM-DD", "'%1' is not a day written YYYY-MM-DD",
     "'%1' n'est pas un jour écrit YYYY-MM-DD", "'%1' no es un día escrito YYYY-MM-DD"},
    // UnknownOption
    {"%1: opzione sconosciuta '%2' (vedere \"solvano %1 --help\")",
     "%1: unknown option '%2' (see \"solvano %1 --help\")",
     "%1 : option inconnue '%2' (voir \"solvano %1 --help\")",
     "%1: opción desconocida '%2' (véase \"solvano %1 --help\")"},
    // RatesArgument
    {"rates non accetta argomenti tranne --on: '%1'", "rates takes no argument but --on: '%1'",
     "rates ne prend aucun argument sauf --on : '%1'",
     "rates no admite argumentos salvo --on: '%1'"},
    // UpdateOneFile
    {"update accetta al più un file: '%1'", "update takes one file at most: '%1'",
     "update prend un fichier au plus : '%1'", "update admite un archivo como máximo: '%1'"},
    // UpdateArgument
    {"update non accetta argomenti tranne --history: '%1'",
     "update takes no argument but --history: '%1'",
     "update ne prend aucun argument sauf --history : '%1'",
     "update no admite argumentos salvo --history: '%1'"},
    // BatchArguments
    {"convert --batch legge le conversioni dallo standard input, non dalla riga di comando",
     "convert --batch reads its conversions from standard input, not from the command line",
     "convert --batch lit ses conversions sur l'entrée standard, pas sur la ligne de commande",
     "convert --batch lee sus conversiones de la entrada estándar, no de la línea de órdenes"},
    // BatchLine
    {"riga %1: %2", "line %1: %2", "ligne %1 : %2", "línea %1: %2"},
    // TooManyCharacters
    {"Una conversione ha al più %1 caratteri; questa ne ha %2: '%3'",
     "A conversion has at most %1 characters; this one has %2: '%3'",
     "Une conversion a au plus %1 caractères ; celle-ci en a %2 : '%3'",
     "Una conversión tiene como máximo %1 caracteres; esta tiene %2: '%3'"},
    // AmountAndCurrency
    {"Servono un importo e una valuta: AMOUNT FROM [TO]",
     "An amount and a currency are needed: AMOUNT FROM [TO]",
     "Il faut un montant et une monnaie : AMOUNT FROM [TO]",
     "Hacen falta un importe y una moneda: AMOUNT FROM [TO]"},
    // TooManyWords
    {"Una conversione ha al più %1 parole, AMOUNT FROM [TO] con nomi di al più %2 parole "
     "ciascuno; questa ne ha %3",
     "A conversion has at most %1 words, AMOUNT FROM [TO] with names of at most %2 words each; "
     "this one has %3",
     "Une conversion a au plus %1 mots, AMOUNT FROM [TO] avec des noms d'au plus %2 mots "
     "chacun ; celle-ci en a %3",
     "Una conversión tiene como máximo %1 palabras, AMOUNT FROM [TO] con nombres de %2 "
     "palabras como máximo cada uno; esta tiene %3"},
    // NotAnAmount
    {"'%1' non è un importo: cifre con al più un separatore decimale, un punto o una virgola, "
     "e nessun raggruppamento",
     "'%1' is not an amount: digits with at most one decimal mark, a dot or a comma, and no "
     "grouping",
     "'%1' n'est pas un montant : des chiffres avec au plus une marque décimale, un point ou "
     "une virgule, et aucun groupement",
     "'%1' no es un importe: cifras con una marca decimal como máximo, un punto o una coma, y "
     "sin agrupación"},
    // AmountTooLarge
    {"L'importo %1 è troppo grande: i numeri del programma finiscono a circa 1.7e38",
     "The amount %1 is too large: the program's numbers end at about 1.7e38",
     "Le montant %1 est trop grand : les nombres du programme s'arrêtent vers 1.7e38",
     "El importe %1 es demasiado grande: los números del programa terminan hacia 1.7e38"},
    // AmountTooLargeIn
    {"L'importo %1 %2 è troppo grande in %3: i numeri del programma finiscono a circa 1.7e38",
     "The amount %1 %2 is too large in %3: the program's numbers end at about 1.7e38",
     "Le montant %1 %2 est trop grand en %3 : les nombres du programme s'arrêtent vers 1.7e38",
     "El importe %1 %2 es demasiado grande en %3: los números del programa terminan hacia "
     "1.7e38"},
    // NoRateYet
    {"Non c'è ancora un tasso di cambio per %1 (%2): \"solvano update\" porta i tassi della BCE",
     "There is no exchange rate for %1 (%2) yet: \"solvano update\" brings the ECB's rates",
     "Il n'y a pas encore de taux de change pour %1 (%2) : \"solvano update\" apporte les taux "
     "de la BCE",
     "Todavía no hay tipo de cambio para %1 (%2): \"solvano update\" trae los tipos del BCE"},
    // FileUnreadable
    {"Il file %1 non si può leggere: %2", "The file %1 cannot be read: %2",
     "Le fichier %1 ne peut être lu : %2", "El archivo %1 no se puede leer: %2"},
    // FileTooLarge
    {"Il file %1 è più grande di 64 MB", "The file %1 is larger than 64 MB",
     "Le fichier %1 dépasse 64 Mo", "El archivo %1 supera los 64 MB"},
    // Reading
    {"Lettura di %1", "Reading %1", "Lecture de %1", "Leyendo %1"},
    // Importing
    {"Importazione di %1 giorni in %2", "Importing %1 days into %2",
     "Importation de %1 jours dans %2", "Importando %1 días en %2"},
    // Imported
    {"Importati %1 giorni dal %2 al %3: aggiunti %4 giorni e %5 tassi, cambiati %6 tassi",
     "Imported %1 days from %2 to %3: %4 days and %5 rates added, %6 rates changed",
     "%1 jours importés du %2 au %3 : %4 jours et %5 taux ajoutés, %6 taux changés",
     "Importados %1 días del %2 al %3: añadidos %4 días y %5 tipos, cambiados %6 tipos"},
    // Downloading
    {"Scaricamento di %1: %2 kB", "Downloading %1: %2 kB", "Téléchargement de %1 : %2 ko",
     "Descargando %1: %2 kB"},
    // DaysNotAdded
    {"I tassi non sono stati aggiunti ai giorni passati: %1",
     "The rates were not added to the past days: %1",
     "Les taux n'ont pas été ajoutés aux jours passés : %1",
     "Los tipos no se añadieron a los días pasados: %1"},
    // NotEcbAddress
    {"L'indirizzo dei tassi è %1, non quello della BCE: update aggiorna solo i tassi della BCE",
     "The rates' address is %1, not the ECB's: update refreshes only the ECB's rates",
     "L'adresse des taux est %1, pas celle de la BCE : update n'actualise que les taux de la "
     "BCE",
     "La dirección de los tipos es %1, no la del BCE: update solo actualiza los tipos del BCE"},
    // SavedEcbRates
    {"Salvati i tassi della BCE del %1", "Saved the ECB's rates of %1",
     "Taux de la BCE du %1 enregistrés", "Guardados los tipos del BCE del %1"},
    // SavedAreLatest
    {"I tassi salvati del %1 sono gli ultimi della BCE",
     "The saved rates of %1 are the ECB's latest",
     "Les taux enregistrés du %1 sont les derniers de la BCE",
     "Los tipos guardados del %1 son los últimos del BCE"},
    // NotSolvanosAnswer
    {"una risposta che non è di Solvano", "an answer that is not Solvano's",
     "une réponse qui n'est pas celle de Solvano", "una respuesta que no es de Solvano"},
    // StrangeBusOwner
    {"Il programma che possiede %1 sul bus di sessione non ha risposto come Solvano (%2), "
     "quindi questo apre una finestra propria",
     "The program that owns %1 on the session bus did not answer as Solvano does (%2), so "
     "this one opens a window of its own",
     "Le programme qui détient %1 sur le bus de session n'a pas répondu comme Solvano (%2) : "
     "celui-ci ouvre donc sa propre fenêtre",
     "El programa que posee %1 en el bus de sesión no respondió como Solvano (%2), así que "
     "este abre una ventana propia"},
};

// Ties the table's length to the enum. The enumerators count from 0 without gaps, so
// StrangeBusOwner, the last one, is 32 and the table needs 33 rows. A row or an enumerator added
// alone in the middle stops the build here instead of shifting the sentences after it. Only the
// counts are compared: two swapped rows still compile, so a new row has to go at the same place as
// its enumerator. An enumerator added after StrangeBusOwner has to take its place in this line, as
// the comparison would otherwise still end at the old last one.
static_assert(std::size(kTexts) == std::size_t(CommandLineText::StrangeBusOwner) + 1);

} // namespace

// Finds a sentence by two plain array lookups, the row by text and the column by language, and
// hands it back as a template. The %1 to %6 are still in it: the caller fills them, in the meaning
// the header gives for each enumerator. NotADay, for instance, comes back as "'%1' is not a day
// written YYYY-MM-DD" and needs one value. UnknownOption names the command twice, as %1 in both
// places, and QString::arg replaces both with one value. A translation therefore has to keep the
// numbers' meaning, though it may move them within the sentence.
QString commandLineText(CommandLineText text, std::optional<Language> language) {
    // The enumerator's value is the row number: BatchLine is 13 and picks the fourteenth row. The
    // index is not checked at run time, so text has to be one of the declared enumerators; a
    // number cast to the enum from elsewhere could reach past the table. The reference avoids
    // copying the row's four pointers, and it stays valid because the table lives as long as the
    // program.
    const Texts &texts = kTexts[static_cast<std::size_t>(text)];
    // The columns stand in the order Italian, English, French, Spanish, so Language's values have
    // to be 0 to 3 in that same order; reordering that enum without the columns would answer in
    // the wrong language and still compile. The fallback is applied before the cast, so no
    // language and English read the same column. The literals hold accented letters as UTF-8, two
    // bytes for "é", and decoding them as Latin-1 would show two wrong characters for each. Each
    // call builds a new QString, which the caller may fill without touching the table.
    return QString::fromUtf8(texts[static_cast<std::size_t>(language.value_or(Language::English))]);
}

} // namespace solvano
