<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Boxes</name>
    <message>
        <source>Tabrix Error</source>
        <translation>Tabrix-Fehler</translation>
    </message>
    <message>
        <source>an unknown fault</source>
        <translation>ein unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>Charts</name>
    <message>
        <source>Display %1 (%2) is not switched on for this run.</source>
        <translation>Ausgabe %1 (%2) ist für diesen Lauf nicht eingeschaltet.</translation>
    </message>
    <message>
        <source>all stimuli</source>
        <translation>alle Stimuli</translation>
    </message>
    <message>
        <source>Scree plot</source>
        <translation>Screeplot</translation>
    </message>
    <message>
        <source>Component</source>
        <translation>Komponente</translation>
    </message>
    <message>
        <source>Eigenvalue</source>
        <translation>Eigenwert</translation>
    </message>
    <message>
        <source>kept</source>
        <translation>beibehalten</translation>
    </message>
    <message>
        <source>not kept</source>
        <translation>nicht beibehalten</translation>
    </message>
    <message>
        <source>PCA Eigenvalues</source>
        <translation>PCA-Eigenwerte</translation>
    </message>
    <message>
        <source>Component %1: eigenvalue %2 (kept)</source>
        <translation>Komponente %1: Eigenwert %2 (beibehalten)</translation>
    </message>
    <message>
        <source>Component %1: eigenvalue %2</source>
        <translation>Komponente %1: Eigenwert %2</translation>
    </message>
    <message>
        <source>The run has no eigenvalues (too few complete stimuli).</source>
        <translation>Der Lauf hat keine Eigenwerte (zu wenige vollständige Stimuli).</translation>
    </message>
    <message>
        <source>minimum eigenvalue</source>
        <translation>minimaler Eigenwert</translation>
    </message>
    <message>
        <source>Component loadings</source>
        <translation>Komponentenladungen</translation>
    </message>
    <message>
        <source>observer</source>
        <translation>Beobachter</translation>
    </message>
    <message>
        <source>PCA Component loadings</source>
        <translation>PCA-Komponentenladungen</translation>
    </message>
    <message>
        <source>Only one component is kept; the loadings chart needs two.</source>
        <translation>Nur eine Komponente ist beibehalten; das Ladungsdiagramm braucht zwei.</translation>
    </message>
    <message>
        <source>Loadings: component 1 against component %1</source>
        <translation>Ladungen: Komponente 1 gegen Komponente %1</translation>
    </message>
    <message>
        <source>Component 1</source>
        <translation>Komponente 1</translation>
    </message>
    <message>
        <source>Component %1</source>
        <translation>Komponente %1</translation>
    </message>
    <message>
        <source>Component scores of the stimuli</source>
        <translation>Komponentenwerte der Stimuli</translation>
    </message>
    <message>
        <source>Component 2</source>
        <translation>Komponente 2</translation>
    </message>
    <message>
        <source>PCA Component scores</source>
        <translation>PCA-Komponentenwerte</translation>
    </message>
    <message>
        <source>Only one component is kept; the scores chart needs two.</source>
        <translation>Nur eine Komponente ist beibehalten; das Diagramm der Komponentenwerte braucht zwei.</translation>
    </message>
    <message>
        <source>No stimulus has scores.</source>
        <translation>Kein Stimulus hat Komponentenwerte.</translation>
    </message>
    <message>
        <source>Distribution of ratings per condition</source>
        <translation>Verteilung der Bewertungen je Bedingung</translation>
    </message>
    <message>
        <source>Rating (output scale)</source>
        <translation>Bewertung (Ausgabeskala)</translation>
    </message>
    <message>
        <source>Share of the condition&apos;s ratings (%)</source>
        <translation>Anteil an den Bewertungen der Bedingung (%)</translation>
    </message>
    <message>
        <source>Distribution of Ratings</source>
        <translation>Verteilung der Bewertungen</translation>
    </message>
    <message>
        <source>%1, rating %2: %3 ratings (%4%)</source>
        <translation>%1, Bewertung %2: %3 Bewertungen (%4 %)</translation>
    </message>
    <message>
        <source>No ratings were analysed.</source>
        <translation>Es wurden keine Bewertungen ausgewertet.</translation>
    </message>
    <message>
        <source>Observer screening</source>
        <translation>Prüfung der Beobachter</translation>
    </message>
    <message>
        <source>Range of the observer&apos;s ratings</source>
        <translation>Spannweite der Bewertungen des Beobachters</translation>
    </message>
    <message>
        <source>Correlation with the group</source>
        <translation>Korrelation mit der Gruppe</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>ausgeschlossen</translation>
    </message>
    <message>
        <source>Analysis by Observers</source>
        <translation>Analyse nach Beobachtern</translation>
    </message>
    <message>
        <source>%1: range %2, r %3; removed: %4</source>
        <translation>%1: Spannweite %2, r %3; ausgeschlossen: %4</translation>
    </message>
    <message>
        <source>%1: range %2, r %3</source>
        <translation>%1: Spannweite %2, r %3</translation>
    </message>
    <message>
        <source>No observer has both a range and a correlation with the group.</source>
        <translation>Kein Beobachter hat sowohl eine Spannweite als auch eine Korrelation mit der Gruppe.</translation>
    </message>
    <message>
        <source>removal: correlation below</source>
        <translation>Ausschluss: Korrelation unter</translation>
    </message>
    <message>
        <source>removal: range at most</source>
        <translation>Ausschluss: Spannweite höchstens</translation>
    </message>
    <message>
        <source>Stimulus means with 95% intervals</source>
        <translation>Mittelwerte der Stimuli mit 95-%-Intervallen</translation>
    </message>
    <message>
        <source>Stimulus (by condition, sorted by mean)</source>
        <translation>Stimulus (nach Bedingung, nach Mittelwert sortiert)</translation>
    </message>
    <message>
        <source>Mean rating</source>
        <translation>Mittlere Bewertung</translation>
    </message>
    <message>
        <source>Analysis by Stimuli</source>
        <translation>Analyse nach Stimuli</translation>
    </message>
    <message>
        <source>%1: mean %2 (n %3)</source>
        <translation>%1: Mittelwert %2 (n %3)</translation>
    </message>
    <message>
        <source>%1: mean %2, 95% interval [%3, %4] (n %5)</source>
        <translation>%1: Mittelwert %2, 95-%-Intervall [%3, %4] (n %5)</translation>
    </message>
    <message>
        <source>No stimulus has a mean.</source>
        <translation>Kein Stimulus hat einen Mittelwert.</translation>
    </message>
    <message>
        <source>Pairs of measures</source>
        <translation>Paare von Maßen</translation>
    </message>
    <message>
        <source>Scattergrams</source>
        <translation>Streudiagramme</translation>
    </message>
    <message>
        <source>No pair of measures correlates below the scattergram threshold %1.</source>
        <translation>Kein Paar von Maßen korreliert unterhalb der Streudiagramm-Schwelle %1.</translation>
    </message>
    <message>
        <source>The pairs&apos; values are the stimulus measures of display 4 (Analysis by Stimuli), which is not switched on for this run.</source>
        <translation>Die Werte der Paare sind die Stimulusmaße von Ausgabe 4 (Analyse nach Stimuli), die für diesen Lauf nicht eingeschaltet ist.</translation>
    </message>
    <message>
        <source>%1 against %2 (r = %3)</source>
        <translation>%1 gegen %2 (r = %3)</translation>
    </message>
    <message>
        <source>The pair names a measure this Tabrix does not know.</source>
        <translation>Das Paar nennt ein Maß, das dieses Tabrix nicht kennt.</translation>
    </message>
    <message>
        <source>No stimulus has both measures.</source>
        <translation>Kein Stimulus hat beide Maße.</translation>
    </message>
    <message>
        <source>Reliability by number of observers</source>
        <translation>Reliabilität nach Anzahl der Beobachter</translation>
    </message>
    <message>
        <source>Observers per stimulus</source>
        <translation>Beobachter je Stimulus</translation>
    </message>
    <message>
        <source>Reliability</source>
        <translation>Reliabilität</translation>
    </message>
    <message>
        <source>%1 (relative)</source>
        <translation>%1 (relativ)</translation>
    </message>
    <message>
        <source>%1 (absolute)</source>
        <translation>%1 (absolut)</translation>
    </message>
    <message>
        <source>Correspondence among Observers</source>
        <translation>Übereinstimmung der Beobachter</translation>
    </message>
    <message>
        <source>The results file holds no reliability over every rating (an earlier engine wrote it).</source>
        <translation>Die Ergebnisdatei enthält keine Reliabilität über alle Bewertungen (ein früheres Statistikprogramm hat sie geschrieben).</translation>
    </message>
    <message>
        <source>%1 with %2 observers (this study&apos;s k): %3</source>
        <translation>%1 mit %2 Beobachtern (k dieser Studie): %3</translation>
    </message>
    <message>
        <source>%1 with %2 observers: %3</source>
        <translation>%1 mit %2 Beobachtern: %3</translation>
    </message>
    <message>
        <source>The run&apos;s variance components have no value (display 3&apos;s notes say why).</source>
        <translation>Die Varianzkomponenten des Laufs haben keinen Wert (die Hinweise von Ausgabe 3 nennen den Grund).</translation>
    </message>
    <message>
        <source>target</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>this study&apos;s k</source>
        <translation>k dieser Studie</translation>
    </message>
    <message>
        <source>Nothing to draw.</source>
        <translation>Nichts zu zeichnen.</translation>
    </message>
    <message>
        <source>Not drawn: %1.</source>
        <translation>Nicht gezeichnet: %1.</translation>
    </message>
</context>
<context>
    <name>Data</name>
    <message>
        <source>The data file %1 cannot be imported: %2</source>
        <translation>Die Datendatei %1 kann nicht importiert werden: %2</translation>
    </message>
    <message>
        <source>a number out of range</source>
        <translation>eine Zahl außerhalb des Wertebereichs</translation>
    </message>
    <message>
        <source>line %1, field %2 holds %3, which rounds to %4, outside the ratings Tabrix accepts (%5 to %6).</source>
        <translation>Zeile %1, Feld %2 enthält %3, gerundet %4, außerhalb der Bewertungen, die Tabrix annimmt (%5 bis %6).</translation>
    </message>
    <message>
        <source>It seems to be UTF-16 text: save it as UTF-8 or plain text.</source>
        <translation>Sie scheint UTF-16-Text zu enthalten: Speichern Sie sie als UTF-8 oder als einfachen Text.</translation>
    </message>
    <message>
        <source>It holds bytes that are not text.</source>
        <translation>Sie enthält Bytes, die kein Text sind.</translation>
    </message>
    <message>
        <source>Its numbers seem to be between double quotes: save it without quotes.</source>
        <translation>Ihre Zahlen scheinen in doppelten Anführungszeichen zu stehen: Speichern Sie sie ohne Anführungszeichen.</translation>
    </message>
    <message>
        <source>Its fields seem to be separated by semicolons (files whose name ends in .csv are read at commas, all others at tabs).</source>
        <translation>Ihre Felder scheinen durch Semikolons getrennt zu sein (Dateien, deren Name auf .csv endet, werden an Kommas getrennt, alle anderen an Tabulatoren).</translation>
    </message>
    <message>
        <source>Its fields seem to be separated by tabs (files whose name ends in .csv are read at commas, all others at tabs).</source>
        <translation>Ihre Felder scheinen durch Tabulatoren getrennt zu sein (Dateien, deren Name auf .csv endet, werden an Kommas getrennt, alle anderen an Tabulatoren).</translation>
    </message>
    <message>
        <source>Its numbers seem to have decimal commas; Tabrix reads decimal points.</source>
        <translation>Ihre Zahlen scheinen Dezimalkommas zu haben; Tabrix liest Dezimalpunkte.</translation>
    </message>
    <message>
        <source>Its fields seem to be separated by commas (files whose name ends in .csv are read at commas, all others at tabs).</source>
        <translation>Ihre Felder scheinen durch Kommas getrennt zu sein (Dateien, deren Name auf .csv endet, werden an Kommas getrennt, alle anderen an Tabulatoren).</translation>
    </message>
    <message>
        <source>line %1 has more than %2 fields (field %3 is one too many).</source>
        <translation>Zeile %1 hat mehr als %2 Felder (Feld %3 ist eines zu viel).</translation>
    </message>
    <message>
        <source>it holds more than %1 data lines (line %2 is one too many).</source>
        <translation>Sie enthält mehr als %1 Datenzeilen (Zeile %2 ist eine zu viel).</translation>
    </message>
    <message>
        <source>none of its data fields is a number.</source>
        <translation>Keines ihrer Datenfelder ist eine Zahl.</translation>
    </message>
    <message>
        <source>Nothing was changed.</source>
        <translation>Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>%1 of the %2 data fields of %3 that are neither empty nor the missing value are not numbers; they were read as missing ratings.</source>
        <translation>%1 der %2 Datenfelder von %3, die weder leer noch der fehlende Wert sind, sind keine Zahlen; sie wurden als fehlende Bewertungen gelesen.</translation>
    </message>
    <message>
        <source>the file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <source>it holds only a header line, no data line.</source>
        <translation>Sie enthält nur eine Kopfzeile, keine Datenzeile.</translation>
    </message>
    <message>
        <source>every line of it is empty.</source>
        <translation>Jede ihrer Zeilen ist leer.</translation>
    </message>
    <message>
        <source>there is not enough memory for its %1 x %2 ratings.</source>
        <translation>Für ihre %1 x %2 Bewertungen ist nicht genug Speicher frei.</translation>
    </message>
    <message>
        <source>there is not enough memory to read it.</source>
        <translation>Zum Lesen ist nicht genug Speicher frei.</translation>
    </message>
    <message>
        <source>Tab Delimited File</source>
        <translation>Tabulatorgetrennte Datei</translation>
    </message>
    <message>
        <source>Comma Delimited File</source>
        <translation>Kommagetrennte Datei</translation>
    </message>
    <message>
        <source>it holds no sheets.</source>
        <translation>Sie enthält keine Tabellenblätter.</translation>
    </message>
    <message>
        <source>All data files (%1)</source>
        <translation>Alle Datendateien (%1)</translation>
    </message>
    <message>
        <source>it is protected by a password (an encrypted workbook). Save a copy without the password and open that.</source>
        <translation>Sie ist durch ein Kennwort geschützt (eine verschlüsselte Arbeitsmappe). Speichern Sie eine Kopie ohne Kennwort und öffnen Sie diese.</translation>
    </message>
    <message>
        <source>it is damaged or not an .xlsx or .ods workbook (its content is not a spreadsheet).</source>
        <translation>Sie ist beschädigt oder keine .xlsx- oder .ods-Arbeitsmappe (ihr Inhalt ist keine Tabellenkalkulation).</translation>
    </message>
    <message>
        <source>its sheet %1 holds in cell %2 a text of more than %3 characters, longer than any rating or name can be.</source>
        <translation>Ihr Tabellenblatt %1 enthält in Zelle %2 einen Text von mehr als %3 Zeichen, länger als jede Bewertung und jeder Name sein kann.</translation>
    </message>
    <message>
        <source>its sheet %1 is mostly empty: its values span A1:%2 (%3 cells), of which only %4 hold a value.</source>
        <translation>Ihr Tabellenblatt %1 ist größtenteils leer: Seine Werte reichen über A1:%2 (%3 Zellen), von denen nur %4 einen Wert enthalten.</translation>
    </message>
    <message>
        <source>its sheet %1 of %2 rows x %3 columns would need %4 of memory to read, more than the %5 this machine has free.</source>
        <translation>Ihr Tabellenblatt %1 mit %2 Zeilen x %3 Spalten bräuchte zum Lesen %4 Speicher, mehr als die %5, die dieser Rechner frei hat.</translation>
    </message>
    <message>
        <source>Delete the empty rows and columns after the ratings, or copy the ratings to a new sheet, and save the workbook again.</source>
        <translation>Löschen Sie die leeren Zeilen und Spalten nach den Bewertungen oder kopieren Sie die Bewertungen in ein neues Tabellenblatt, und speichern Sie die Arbeitsmappe erneut.</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>sie ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>the file could not be read</source>
        <translation>die Datei konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>it could not be read (%1).</source>
        <translation>Sie konnte nicht gelesen werden (%1).</translation>
    </message>
    <message>
        <source>it is an OpenDocument file but not a spreadsheet (%1).</source>
        <translation>Sie ist eine OpenDocument-Datei, aber keine Tabellenkalkulation (%1).</translation>
    </message>
    <message>
        <source>it holds no worksheet.</source>
        <translation>Sie enthält kein Arbeitsblatt.</translation>
    </message>
    <message>
        <source> (hidden)</source>
        <translation> (ausgeblendet)</translation>
    </message>
    <message>
        <source>it has no sheet named %1 (its sheets: %2).</source>
        <translation>Sie hat kein Tabellenblatt namens %1 (ihre Tabellenblätter: %2).</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <source>%1 cell of the sheet &quot;%2&quot; of %3 holds something other than a number (text, a truth value, an error, a date or time, or a formula whose value was never saved); it was read as missing ratings: %4.</source>
        <translation>%1 Zelle des Tabellenblatts „%2“ von %3 enthält etwas anderes als eine Zahl (Text, einen Wahrheitswert, einen Fehler, ein Datum oder eine Uhrzeit oder eine Formel, deren Wert nie gespeichert wurde); sie wurde als fehlende Bewertung gelesen: %4.</translation>
    </message>
    <message>
        <source>%1 cells of the sheet &quot;%2&quot; of %3 hold something other than a number (text, a truth value, an error, a date or time, or a formula whose value was never saved); they were read as missing ratings: %4.</source>
        <translation>%1 Zellen des Tabellenblatts „%2“ von %3 enthalten etwas anderes als eine Zahl (Text, einen Wahrheitswert, einen Fehler, ein Datum oder eine Uhrzeit oder eine Formel, deren Wert nie gespeichert wurde); sie wurden als fehlende Bewertungen gelesen: %4.</translation>
    </message>
    <message>
        <source>Spreadsheet</source>
        <translation>Tabellenkalkulation</translation>
    </message>
    <message>
        <source>it is damaged or not an .xlsx or .ods workbook (it has no workbook part).</source>
        <translation>Sie ist beschädigt oder keine .xlsx- oder .ods-Arbeitsmappe (ihr fehlt der Arbeitsmappen-Teil).</translation>
    </message>
    <message>
        <source>it is damaged (its part %1 refers to shared string %2, which it does not hold).</source>
        <translation>Sie ist beschädigt (ihr Teil %1 verweist auf die gemeinsame Zeichenkette %2, die sie nicht enthält).</translation>
    </message>
    <message>
        <source>it is damaged (its part %1 is missing).</source>
        <translation>Sie ist beschädigt (ihr Teil %1 fehlt).</translation>
    </message>
    <message>
        <source>it is damaged (its part %1 is not a worksheet).</source>
        <translation>Sie ist beschädigt (ihr Teil %1 ist kein Arbeitsblatt).</translation>
    </message>
    <message>
        <source>it is damaged (its part %1 holds a row numbered %2).</source>
        <translation>Sie ist beschädigt (ihr Teil %1 enthält eine Zeile mit der Nummer %2).</translation>
    </message>
    <message>
        <source>it is damaged (its sheet %1 gives cell %2 twice).</source>
        <translation>Sie ist beschädigt (ihr Tabellenblatt %1 enthält die Zelle %2 zweimal).</translation>
    </message>
    <message>
        <source>it is damaged (its part %1 holds a cell named %2).</source>
        <translation>Sie ist beschädigt (ihr Teil %1 enthält eine Zelle namens %2).</translation>
    </message>
    <message>
        <source>it is damaged (its sheet %1 gives row %2 twice).</source>
        <translation>Sie ist beschädigt (ihr Tabellenblatt %1 enthält die Zeile %2 zweimal).</translation>
    </message>
    <message>
        <source>its sheet %1 is mostly empty: it declares at least %2 empty rows and cells beside only %3 cells that hold a value.</source>
        <translation>Ihr Tabellenblatt %1 ist größtenteils leer: Es gibt mindestens %2 leere Zeilen und Zellen an, neben nur %3 Zellen, die einen Wert enthalten.</translation>
    </message>
    <message>
        <source>it is damaged (its part %1 is not well-formed XML: %2 at byte %3).</source>
        <translation>Sie ist beschädigt (ihr Teil %1 ist kein wohlgeformtes XML: %2 bei Byte %3).</translation>
    </message>
    <message>
        <source>it is an older binary workbook, not an .xlsx or .ods one. Save it as .xlsx or .ods and open that.</source>
        <translation>Sie ist eine ältere binäre Arbeitsmappe, keine .xlsx- oder .ods-Arbeitsmappe. Speichern Sie sie als .xlsx oder .ods und öffnen Sie diese.</translation>
    </message>
    <message>
        <source>it is damaged or not an .xlsx or .ods workbook (%1).</source>
        <translation>Sie ist beschädigt oder keine .xlsx- oder .ods-Arbeitsmappe (%1).</translation>
    </message>
    <message>
        <source>it is damaged (its part %1 cannot be read: %2).</source>
        <translation>Sie ist beschädigt (ihr Teil %1 kann nicht gelesen werden: %2).</translation>
    </message>
    <message>
        <source>Open Data File for Analysis</source>
        <translation>Datendatei zur Analyse öffnen</translation>
    </message>
    <message>
        <source>a file named %1 already exists there</source>
        <translation>dort gibt es bereits eine Datei namens %1</translation>
    </message>
    <message>
        <source>Your file %1 could not be renamed to %2 in %3: %4.  Nothing was loaded.</source>
        <translation>Ihre Datei %1 konnte in %3 nicht in %2 umbenannt werden: %4.  Es wurde nichts geladen.</translation>
    </message>
    <message>
        <source>its folder</source>
        <translation>ihrem Ordner</translation>
    </message>
    <message>
        <source>Open a Data File</source>
        <translation>Öffnen Sie eine Datendatei</translation>
    </message>
    <message>
        <source>The missing value could not be changed.</source>
        <translation>Der fehlende Wert konnte nicht geändert werden.</translation>
    </message>
    <message>
        <source>The selection could not be copied.</source>
        <translation>Die Auswahl konnte nicht kopiert werden.</translation>
    </message>
    <message>
        <source>The selection could not be printed.</source>
        <translation>Die Auswahl konnte nicht gedruckt werden.</translation>
    </message>
    <message>
        <source>The printer could not be set up.</source>
        <translation>Der Drucker konnte nicht eingerichtet werden.</translation>
    </message>
    <message>
        <source>The data file could not be opened.</source>
        <translation>Die Datendatei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Choose a Sheet</source>
        <translation>Tabellenblatt wählen</translation>
    </message>
    <message>
        <source>The workbook %1 holds several sheets. Which one holds the ratings?</source>
        <translation>Die Arbeitsmappe %1 enthält mehrere Tabellenblätter. Welches enthält die Bewertungen?</translation>
    </message>
    <message>
        <source>Scorva limits file names to the 8.3 file naming convention.  </source>
        <translation>Scorva erlaubt nur Dateinamen im 8.3-Format.  </translation>
    </message>
    <message>
        <source>Would you like me to truncate your file name for you? </source>
        <translation>Soll ich Ihren Dateinamen für Sie kürzen? </translation>
    </message>
    <message>
        <source>File Name Error</source>
        <translation>Fehler im Dateinamen</translation>
    </message>
    <message>
        <source>Your file was renamed %1</source>
        <translation>Ihre Datei wurde in %1 umbenannt</translation>
    </message>
    <message>
        <source>To Do</source>
        <translation>Zu tun</translation>
    </message>
    <message>
        <source>Scorva does not allow spaces in paths or filenames </source>
        <translation>Scorva erlaubt keine Leerzeichen in Pfaden und Dateinamen, </translation>
    </message>
    <message>
        <source>due to DOS limitations when it was originally written.  </source>
        <translation>eine Einschränkung aus seiner Entstehungszeit unter DOS.  </translation>
    </message>
    <message>
        <source>Please rename or move your file accordingly.</source>
        <translation>Bitte benennen Sie Ihre Datei um oder verschieben Sie sie.</translation>
    </message>
    <message>
        <source>Spaces Not Allowed Error</source>
        <translation>Leerzeichen nicht erlaubt</translation>
    </message>
    <message>
        <source>The grid could not be transposed.</source>
        <translation>Die Tabelle konnte nicht transponiert werden.</translation>
    </message>
    <message>
        <source>observer %1</source>
        <translation>Beobachter %1</translation>
    </message>
    <message>
        <source>Printed by Tabrix from %1 on %2 at %3</source>
        <translation>Gedruckt von Tabrix aus %1 am %2 um %3</translation>
    </message>
</context>
<context>
    <name>Displays</name>
    <message>
        <source>  Raw ratings</source>
        <translation>  Rohbewertungen</translation>
    </message>
    <message>
        <source>  Raw ratings if removals occur</source>
        <translation>  Rohbewertungen bei Ausschlüssen</translation>
    </message>
    <message>
        <source>Correspondence among Observers</source>
        <translation>Übereinstimmung der Beobachter</translation>
    </message>
    <message>
        <source>  Analysis by Stimuli</source>
        <translation>  Analyse nach Stimuli</translation>
    </message>
    <message>
        <source>Distribution of Ratings</source>
        <translation>Verteilung der Bewertungen</translation>
    </message>
    <message>
        <source>Stimlus-level correlation table</source>
        <translation>Korrelationstabelle auf Stimulusebene</translation>
    </message>
    <message>
        <source>Condition-level correlation table</source>
        <translation>Korrelationstabelle auf Bedingungsebene</translation>
    </message>
    <message>
        <source>Scattergram of two output measures</source>
        <translation>Streudiagramm zweier Ausgabemaße</translation>
    </message>
    <message>
        <source>  Z-scores</source>
        <translation>  Z-Werte</translation>
    </message>
    <message>
        <source>  Least squares ratings</source>
        <translation>  Kleinste-Quadrate-Bewertungen</translation>
    </message>
    <message>
        <source>  Baseline-adjusted Z-scores</source>
        <translation>  Basislinienkorrigierte Z-Werte</translation>
    </message>
    <message>
        <source>  Baseline-adjusted least squares ratings</source>
        <translation>  Basislinienkorrigierte Kleinste-Quadrate-Bewertungen</translation>
    </message>
    <message>
        <source>PCA Eigenvalues</source>
        <translation>PCA-Eigenwerte</translation>
    </message>
    <message>
        <source>PCA Component loadings</source>
        <translation>PCA-Komponentenladungen</translation>
    </message>
    <message>
        <source>PCA Component scores</source>
        <translation>PCA-Komponentenwerte</translation>
    </message>
    <message>
        <source>PCA Scattergrams of loadings</source>
        <translation>PCA-Streudiagramme der Ladungen</translation>
    </message>
    <message>
        <source>PCA Scattergrams of scores</source>
        <translation>PCA-Streudiagramme der Werte</translation>
    </message>
    <message>
        <source>PCA Correlations of components</source>
        <translation>PCA-Korrelationen der Komponenten</translation>
    </message>
    <message>
        <source>Analysis by Observers</source>
        <translation>Analyse nach Beobachtern</translation>
    </message>
</context>
<context>
    <name>Engine</name>
    <message>
        <source>The control file %1 could not be written: %2</source>
        <translation>Die Steuerdatei %1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The path of the data file holds a line break, which the control file cannot carry.<byte value="xd"/>Please rename or move your file accordingly.</source>
        <translation>Der Pfad der Datendatei enthält einen Zeilenumbruch, den die Steuerdatei nicht aufnehmen kann.<byte value="xd"/>Bitte benennen Sie Ihre Datei um oder verschieben Sie sie.</translation>
    </message>
    <message>
        <source>The analysis was not run.</source>
        <translation>Die Analyse wurde nicht ausgeführt.</translation>
    </message>
    <message>
        <source>The report %1 cannot be read: %2.</source>
        <translation>Der Bericht %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>WordPad Display Error</source>
        <translation>Fehler bei der Anzeige des Berichts</translation>
    </message>
    <message>
        <source>%1 already exists.<byte value="xd"/>Would you like me to delete this file for you? </source>
        <translation>%1 gibt es bereits.<byte value="xd"/>Soll ich diese Datei für Sie löschen? </translation>
    </message>
    <message>
        <source>File Exists Error</source>
        <translation>Datei vorhanden</translation>
    </message>
    <message>
        <source>The engine&apos;s run could not be finished.</source>
        <translation>Der Lauf des Statistikprogramms konnte nicht abgeschlossen werden.</translation>
    </message>
    <message>
        <source>The statistics engine could not be started.<byte value="xd"/>It was looked for at %1</source>
        <translation>Das Statistikprogramm konnte nicht gestartet werden.<byte value="xd"/>Es wurde hier gesucht: %1</translation>
    </message>
    <message>
        <source>The analysis was cancelled.</source>
        <translation>Die Analyse wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The report %1 cannot be written: %2.</source>
        <translation>Der Bericht %1 kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>The report %1 could not be written: %2.</source>
        <translation>Der Bericht %1 konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>The disk is full: the report, the results file and the saved output of the run could not be written whole.<byte value="xd"/>The earlier files were kept as they were.</source>
        <translation>Der Datenträger ist voll: Der Bericht, die Ergebnisdatei und die gespeicherte Ausgabe des Laufs konnten nicht vollständig geschrieben werden.<byte value="xd"/>Die früheren Dateien blieben erhalten.</translation>
    </message>
    <message>
        <source>The statistics engine reported a failure: it ended with status %1. Its report was discarded, and the earlier files were kept.</source>
        <translation>Das Statistikprogramm meldete einen Fehler: Es endete mit Status %1. Sein Bericht wurde verworfen, die früheren Dateien blieben erhalten.</translation>
    </message>
    <message>
        <source>The statistics engine reported a failure: it stopped abnormally, and its report was discarded.</source>
        <translation>Das Statistikprogramm meldete einen Fehler: Es brach ab, und sein Bericht wurde verworfen.</translation>
    </message>
    <message>
        <source>The statistics engine reported a failure: it ended with status %1.</source>
        <translation>Das Statistikprogramm meldete einen Fehler: Es endete mit Status %1.</translation>
    </message>
    <message>
        <source>You will have to delete %1 in order to continue.</source>
        <translation>Sie müssen %1 löschen, um fortzufahren.</translation>
    </message>
    <message>
        <source>The control file %1 could not be opened.</source>
        <translation>Die Steuerdatei %1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The engine could not be run.</source>
        <translation>Das Statistikprogramm konnte nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>The control file could not be made.</source>
        <translation>Die Steuerdatei konnte nicht erstellt werden.</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>The run</source>
        <translation>Der Lauf</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Angabe</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Data file</source>
        <translation>Datendatei</translation>
    </message>
    <message>
        <source>%1 read, %2 analysed</source>
        <translation>%1 gelesen, %2 ausgewertet</translation>
    </message>
    <message>
        <source>Observers</source>
        <translation>Beobachter</translation>
    </message>
    <message>
        <source>Stimuli</source>
        <translation>Stimuli</translation>
    </message>
    <message>
        <source>Condition %1</source>
        <translation>Bedingung %1</translation>
    </message>
    <message>
        <source>stimuli %1 to %2</source>
        <translation>Stimuli %1 bis %2</translation>
    </message>
    <message>
        <source>Observer %1 removed</source>
        <translation>Beobachter %1 ausgeschlossen</translation>
    </message>
    <message>
        <source>Stimulus %1 (%2) removed</source>
        <translation>Stimulus %1 (%2) ausgeschlossen</translation>
    </message>
    <message>
        <source>Display 3. Agreement among observers</source>
        <translation>Ausgabe 3. Übereinstimmung der Beobachter</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>Maß</translation>
    </message>
    <message>
        <source>95% interval</source>
        <translation>95-%-Intervall</translation>
    </message>
    <message>
        <source>Mean inter-observer correlation</source>
        <translation>Mittlere Korrelation zwischen Beobachtern</translation>
    </message>
    <message>
        <source>Cronbach&apos;s alpha</source>
        <translation>Cronbachs Alpha</translation>
    </message>
    <message>
        <source>Standardized alpha</source>
        <translation>Standardisiertes Alpha</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha (interval)</source>
        <translation>Krippendorffs Alpha (Intervall)</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha (nominal)</source>
        <translation>Krippendorffs Alpha (nominal)</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha (ordinal)</source>
        <translation>Krippendorffs Alpha (ordinal)</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha (ratio)</source>
        <translation>Krippendorffs Alpha (Verhältnis)</translation>
    </message>
    <message>
        <source>McDonald&apos;s omega (total)</source>
        <translation>McDonalds Omega (gesamt)</translation>
    </message>
    <message>
        <source>%1 (every rating)</source>
        <translation>%1 (alle Bewertungen)</translation>
    </message>
    <message>
        <source>Display %1. %2</source>
        <translation>Ausgabe %1. %2</translation>
    </message>
    <message>
        <source>Stim</source>
        <translation>Stim</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Bedingung</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittelwert</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>SD</translation>
    </message>
    <message>
        <source>Mean Z</source>
        <translation>Mittleres Z</translation>
    </message>
    <message>
        <source>Mean LSR</source>
        <translation>Mittlere LSR</translation>
    </message>
    <message>
        <source>Base Z</source>
        <translation>Basis-Z</translation>
    </message>
    <message>
        <source>Base LSR</source>
        <translation>Basis-LSR</translation>
    </message>
    <message>
        <source>Component</source>
        <translation>Komponente</translation>
    </message>
    <message>
        <source>Eigenvalue</source>
        <translation>Eigenwert</translation>
    </message>
    <message>
        <source>Proportion</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>Cumulative</source>
        <translation>Kumuliert</translation>
    </message>
    <message>
        <source>Kept</source>
        <translation>Beibehalten</translation>
    </message>
    <message>
        <source>Observer</source>
        <translation>Beobachter</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Fehlend</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Spannweite</translation>
    </message>
    <message>
        <source>r group</source>
        <translation>r Gruppe</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>removed: %1</source>
        <translation>ausgeschlossen: %1</translation>
    </message>
    <message>
        <source>kept</source>
        <translation>beibehalten</translation>
    </message>
    <message>
        <source>en</source>
        <comment>the language code of this translation, as HTML&apos;s lang attribute takes it</comment>
        <translation>de</translation>
    </message>
    <message>
        <source>Charts</source>
        <translation>Diagramme</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>The report %1 cannot be read: %2.</source>
        <translation>Der Bericht %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written: %2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Analysis by Stimuli</source>
        <translation>Analyse nach Stimuli</translation>
    </message>
    <message>
        <source>PCA Eigenvalues</source>
        <translation>PCA-Eigenwerte</translation>
    </message>
    <message>
        <source>PCA Component loadings</source>
        <translation>PCA-Komponentenladungen</translation>
    </message>
    <message>
        <source>Analysis by Observers</source>
        <translation>Analyse nach Beobachtern</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>%1 is a folder, not a regular file; it was left alone.</source>
        <translation>%1 ist ein Ordner, keine reguläre Datei; sie blieb unberührt.</translation>
    </message>
    <message>
        <source>%1 is a FIFO, not a regular file; it was left alone.</source>
        <translation>%1 ist ein FIFO, keine reguläre Datei; sie blieb unberührt.</translation>
    </message>
    <message>
        <source>%1 is a character device, not a regular file; it was left alone.</source>
        <translation>%1 ist ein zeichenorientiertes Gerät, keine reguläre Datei; sie blieb unberührt.</translation>
    </message>
    <message>
        <source>%1 is a block device, not a regular file; it was left alone.</source>
        <translation>%1 ist ein blockorientiertes Gerät, keine reguläre Datei; sie blieb unberührt.</translation>
    </message>
    <message>
        <source>%1 is a socket, not a regular file; it was left alone.</source>
        <translation>%1 ist ein Socket, keine reguläre Datei; sie blieb unberührt.</translation>
    </message>
    <message>
        <source>%1 is not a regular file, not a regular file; it was left alone.</source>
        <translation>%1 ist keine reguläre Datei; sie blieb unberührt.</translation>
    </message>
    <message>
        <source>%1 is the data file of the analysis; writing there would replace it.</source>
        <translation>%1 ist die Datendatei der Analyse; Schreiben an diese Stelle würde sie ersetzen.</translation>
    </message>
    <message>
        <source>%1 is the report of the analysis; writing there would replace it.</source>
        <translation>%1 ist der Bericht der Analyse; Schreiben an diese Stelle würde ihn ersetzen.</translation>
    </message>
    <message>
        <source>%1 is the results file of the analysis; writing there would replace it.</source>
        <translation>%1 ist die Ergebnisdatei der Analyse; Schreiben an diese Stelle würde sie ersetzen.</translation>
    </message>
    <message>
        <source>%1 is the saved-output file of the analysis; writing there would replace it.</source>
        <translation>%1 ist die Datei der gespeicherten Ausgabe der Analyse; Schreiben an diese Stelle würde sie ersetzen.</translation>
    </message>
    <message>
        <source>%1 is the control file of the analysis; writing there would replace it.</source>
        <translation>%1 ist die Steuerdatei der Analyse; Schreiben an diese Stelle würde sie ersetzen.</translation>
    </message>
    <message>
        <source>%1 is the engine data file of the analysis; writing there would replace it.</source>
        <translation>%1 ist die Engine-Datendatei der Analyse; Schreiben an diese Stelle würde sie ersetzen.</translation>
    </message>
    <message>
        <source>%1 is the parameter file of the analysis; writing there would replace it.</source>
        <translation>%1 ist die Parameterdatei der Analyse; Schreiben an diese Stelle würde sie ersetzen.</translation>
    </message>
    <message>
        <source>%1 is a link to no file; it was left alone.</source>
        <translation>%1 ist eine Verknüpfung, die auf keine Datei zeigt; sie blieb unberührt.</translation>
    </message>
    <message>
        <source>%1 is a link that cannot be followed; it was left alone.</source>
        <translation>%1 ist eine Verknüpfung, der nicht gefolgt werden kann; sie blieb unberührt.</translation>
    </message>
    <message>
        <source>%1 is read-only; it was not replaced.</source>
        <translation>%1 ist schreibgeschützt; die Datei wurde nicht ersetzt.</translation>
    </message>
    <message>
        <source>%1 could not be found.</source>
        <translation>%1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>%1 could not be opened.</source>
        <translation>%1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The missing value &quot;%1&quot; is longer than %2 characters.</source>
        <translation>Der fehlende Wert „%1“ ist länger als %2 Zeichen.</translation>
    </message>
    <message>
        <source>Enter the value that denotes a missing value in %1</source>
        <translation>Geben Sie den Wert ein, der in %1 einen fehlenden Wert kennzeichnet</translation>
    </message>
    <message>
        <source>A data file is opened on the Data page: go Back to it to open %1.</source>
        <translation>Eine Datendatei wird auf der Seite „Daten“ geöffnet: Gehen Sie dorthin zurück, um %1 zu öffnen.</translation>
    </message>
    <message>
        <source>A parameter file holds no ratings: open the data file of %1 first, then its parameters with File &gt; Open.</source>
        <translation>Eine Parameterdatei enthält keine Bewertungen: Öffnen Sie zuerst die Datendatei zu %1 und dann ihre Parameter mit Datei &gt; Öffnen.</translation>
    </message>
    <message>
        <source>Tabrix File(*.tbx)|*.tbx</source>
        <translation>Tabrix-Datei(*.tbx)|*.tbx</translation>
    </message>
    <message>
        <source>Tabrix File(*.tbx)|*.tbx|All Files(*.*)|*.*</source>
        <translation>Tabrix-Datei(*.tbx)|*.tbx|Alle Dateien(*.*)|*.*</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 gibt es bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>File already exists</source>
        <translation>Datei vorhanden</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>%1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>File New could not be completed.</source>
        <translation>„Neu“ konnte nicht abgeschlossen werden.</translation>
    </message>
    <message>
        <source>The parameter file could not be opened.</source>
        <translation>Die Parameterdatei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>The parameter file %1 was not opened: %2
The page was left as it was.</source>
        <translation>Die Parameterdatei %1 wurde nicht geöffnet: %2
Die Seite blieb unverändert.</translation>
    </message>
    <message>
        <source>The parameter file %1 could not be read.</source>
        <translation>Die Parameterdatei %1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The parameter file could not be saved.</source>
        <translation>Die Parameterdatei konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Tabrix could not be closed.</source>
        <translation>Tabrix konnte nicht beendet werden.</translation>
    </message>
    <message>
        <source>the file could not be written</source>
        <translation>die Datei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>no temporary file could be created</source>
        <translation>es konnte keine temporäre Datei angelegt werden</translation>
    </message>
    <message>
        <source>the file was not written</source>
        <translation>die Datei wurde nicht geschrieben</translation>
    </message>
    <message>
        <source>no temporary name was free</source>
        <translation>kein temporärer Name war frei</translation>
    </message>
    <message>
        <source>no file name was given</source>
        <translation>es wurde kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>the file could not be written (the disk may be full)</source>
        <translation>die Datei konnte nicht geschrieben werden (der Datenträger ist vielleicht voll)</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>the file could not be read</source>
        <translation>die Datei konnte nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Open an TBX file</source>
        <translation>Eine TBX-Datei öffnen</translation>
    </message>
    <message>
        <source>Save an TBX File</source>
        <translation>Eine TBX-Datei speichern</translation>
    </message>
    <message>
        <source>Enter the Low Value of the Input Scale</source>
        <translation>Geben Sie den niedrigsten Wert der Eingabeskala ein</translation>
    </message>
    <message>
        <source>Enter the Low Value of the Output Scale</source>
        <translation>Geben Sie den niedrigsten Wert der Ausgabeskala ein</translation>
    </message>
    <message>
        <source>Enter the High Value of the Input Scale</source>
        <translation>Geben Sie den höchsten Wert der Eingabeskala ein</translation>
    </message>
    <message>
        <source>Enter the High Value of the Output Scale</source>
        <translation>Geben Sie den höchsten Wert der Ausgabeskala ein</translation>
    </message>
    <message>
        <source>Enter the Next Value of the Input Scale</source>
        <translation>Geben Sie den nächsten Wert der Eingabeskala ein</translation>
    </message>
    <message>
        <source>Enter the Next Value of the Output Scale</source>
        <translation>Geben Sie den nächsten Wert der Ausgabeskala ein</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skala</translation>
    </message>
    <message>
        <source>Enter the Missing Value of the Input Scale</source>
        <translation>Geben Sie den fehlenden Wert der Eingabeskala ein</translation>
    </message>
    <message>
        <source>Enter the Missing Value of the Output Scale</source>
        <translation>Geben Sie den fehlenden Wert der Ausgabeskala ein</translation>
    </message>
    <message>
        <source>Missing Value</source>
        <translation>Fehlender Wert</translation>
    </message>
    <message>
        <source>-3 to 3</source>
        <translation>-3 bis 3</translation>
    </message>
    <message>
        <source>-5 to 5</source>
        <translation>-5 bis 5</translation>
    </message>
    <message>
        <source>Enter the # of Responces for the Input Scale</source>
        <translation>Geben Sie die Anzahl der Antwortstufen der Eingabeskala ein</translation>
    </message>
    <message>
        <source>Enter the # of Responces for the Output Scale</source>
        <translation>Geben Sie die Anzahl der Antwortstufen der Ausgabeskala ein</translation>
    </message>
    <message>
        <source># of Responces (5-10)</source>
        <translation>Antwortstufen (5-10)</translation>
    </message>
    <message>
        <source>Enter the Name of the First Condition</source>
        <translation>Geben Sie den Namen der ersten Bedingung ein</translation>
    </message>
    <message>
        <source>Enter the Name of the Second Condition</source>
        <translation>Geben Sie den Namen der zweiten Bedingung ein</translation>
    </message>
    <message>
        <source>Enter the Name of the Third Condition</source>
        <translation>Geben Sie den Namen der dritten Bedingung ein</translation>
    </message>
    <message>
        <source>Enter the Name of the Fourth Condition</source>
        <translation>Geben Sie den Namen der vierten Bedingung ein</translation>
    </message>
    <message>
        <source>Enter the Name of the Fifth Condition</source>
        <translation>Geben Sie den Namen der fünften Bedingung ein</translation>
    </message>
    <message>
        <source>Enter the Range of Values for the First Condition</source>
        <translation>Geben Sie den Wertebereich der ersten Bedingung ein</translation>
    </message>
    <message>
        <source>Enter the Range of Values for the Second Condition</source>
        <translation>Geben Sie den Wertebereich der zweiten Bedingung ein</translation>
    </message>
    <message>
        <source>Enter the Range of Values for the Third Condition</source>
        <translation>Geben Sie den Wertebereich der dritten Bedingung ein</translation>
    </message>
    <message>
        <source>Enter the Range of Values for the Fourth Condition</source>
        <translation>Geben Sie den Wertebereich der vierten Bedingung ein</translation>
    </message>
    <message>
        <source>Enter the Range of Values for the Fifth Condition</source>
        <translation>Geben Sie den Wertebereich der fünften Bedingung ein</translation>
    </message>
    <message>
        <source>Check to Display Output</source>
        <translation>Ankreuzen, um die Ausgabe anzuzeigen</translation>
    </message>
    <message>
        <source>Check to Save Output</source>
        <translation>Ankreuzen, um die Ausgabe zu speichern</translation>
    </message>
    <message>
        <source>All associated files will be saved in the directory where the data file resides and will be named based on the name of the data file.</source>
        <translation>Alle zugehörigen Dateien werden im Ordner der Datendatei gespeichert und nach dem Namen der Datendatei benannt.</translation>
    </message>
    <message>
        <source>Data files must be in either a Tab delimited format (*.txt) or a Comma delimited format (*.csv).</source>
        <translation>Datendateien müssen entweder tabulatorgetrennt (*.txt) oder kommagetrennt (*.csv) sein.</translation>
    </message>
    <message>
        <source>The easiest way to create one of these files is to use Excel to store your data, from which you can save as either of these file types.</source>
        <translation>Am einfachsten erstellen Sie eine solche Datei, indem Sie Ihre Daten in Excel erfassen und von dort in einem dieser beiden Dateitypen speichern.</translation>
    </message>
    <message>
        <source>From this data file and the information that you enter on the next two screens this program will create five files. They are:</source>
        <translation>Aus dieser Datendatei und den Angaben, die Sie auf den nächsten beiden Seiten machen, erstellt dieses Programm fünf Dateien:</translation>
    </message>
    <message>
        <source>1) an TBX file - the propretary file format for this program used to store the parameters needed to run the program.</source>
        <translation>1) eine TBX-Datei – das eigene Dateiformat dieses Programms, in dem die Parameter für einen Lauf gespeichert werden.</translation>
    </message>
    <message>
        <source>2) a DAT file - the data file Scorva uses to generate the statistical output.</source>
        <translation>2) eine DAT-Datei – die Datendatei, aus der Scorva die statistische Ausgabe erzeugt.</translation>
    </message>
    <message>
        <source>3) a RUN file - the batch file that controls the operation of Scorva.</source>
        <translation>3) eine RUN-Datei – die Steuerdatei, die den Ablauf von Scorva bestimmt.</translation>
    </message>
    <message>
        <source>4) an OUT file - the standard output file that will be displayed after the program successfully executes.</source>
        <translation>4) eine OUT-Datei – die Ausgabedatei, die nach einem erfolgreichen Lauf angezeigt wird.</translation>
    </message>
    <message>
        <source>5) a SAV file - an optional file that stores saved output information.</source>
        <translation>5) eine SAV-Datei – eine optionale Datei mit der gespeicherten Ausgabe.</translation>
    </message>
    <message>
        <source>TBX files can be opened from a previous run to save time entering redundant information from one run to another.</source>
        <translation>TBX-Dateien eines früheren Laufs können geöffnet werden, damit Sie dieselben Angaben nicht bei jedem Lauf erneut eingeben müssen.</translation>
    </message>
    <message>
        <source>Tabrix&apos;s data viewer does not support editing but you may either print or copy any selected data by simply right clicking over the selected data and choosing an option from the popup menu that appears.</source>
        <translation>In der Datenansicht von Tabrix können Sie nichts bearbeiten, aber ausgewählte Daten drucken oder kopieren: Klicken Sie mit der rechten Maustaste auf die Auswahl und wählen Sie einen Eintrag aus dem Kontextmenü.</translation>
    </message>
    <message>
        <source>Scorva for Windows</source>
        <translation>Scorva für Windows</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Beispiel</translation>
    </message>
    <message>
        <source>Enter the value that denotes a missing value</source>
        <translation>Geben Sie den Wert ein, der einen fehlenden Wert kennzeichnet</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen ...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <translation>Speichern &amp;unter</translation>
    </message>
    <message>
        <source>P&amp;rint Setup</source>
        <translation>Drucker&amp;einrichtung</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Instructions</source>
        <translation>&amp;Anleitung</translation>
    </message>
    <message>
        <source>&amp;About </source>
        <translation>Ü&amp;ber </translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Copy Selected</source>
        <translation>Auswahl kopieren</translation>
    </message>
    <message>
        <source>Print Selected</source>
        <translation>Auswahl drucken</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <source>Type your missing value here</source>
        <translation>Geben Sie hier Ihren fehlenden Wert ein</translation>
    </message>
    <message>
        <source>Open a Data File to Analyze</source>
        <translation>Datendatei zur Analyse öffnen</translation>
    </message>
    <message>
        <source>Transpose Data</source>
        <translation>Daten transponieren</translation>
    </message>
    <message>
        <source>Change Missing Value</source>
        <translation>Fehlenden Wert ändern</translation>
    </message>
    <message>
        <source>Please enter the value that indicates a missing value in your data file.  If no values are missing from your data file just enter any value that is not in your data.  These values will be converted to 9999 which is Tabrix&apos;s default missing value.  Also, all values that are evaluated as non-numeric will be changed to 9999.</source>
        <translation>Bitte geben Sie den Wert ein, der in Ihrer Datendatei einen fehlenden Wert kennzeichnet.  Fehlen in Ihrer Datendatei keine Werte, geben Sie einfach einen Wert ein, der in Ihren Daten nicht vorkommt.  Diese Werte werden in 9999 umgewandelt, den fehlenden Wert von Tabrix.  Auch alle Werte, die nicht als Zahl gelesen werden können, werden zu 9999.</translation>
    </message>
    <message>
        <source>Remember that this version of Tabrix only accepts integer values between -9999 and 9998 as data.  If your data contains decimals they will be rounded to the nearest integer value.</source>
        <translation>Beachten Sie, dass diese Version von Tabrix als Daten nur ganze Zahlen zwischen -9999 und 9998 annimmt.  Enthalten Ihre Daten Dezimalzahlen, werden sie auf die nächste ganze Zahl gerundet.</translation>
    </message>
    <message>
        <source>For more information please select &quot;Instructions&quot; from the help menu above.</source>
        <translation>Weitere Informationen finden Sie unter „Anleitung“ im Menü „Hilfe“ oben.</translation>
    </message>
    <message>
        <source># of Stimuli</source>
        <translation>Anzahl Stimuli</translation>
    </message>
    <message>
        <source># of Observers</source>
        <translation>Anzahl Beobachter</translation>
    </message>
    <message>
        <source>Input Parameters</source>
        <translation>Eingabeparameter</translation>
    </message>
    <message>
        <source>Give the Output a Title</source>
        <translation>Geben Sie der Ausgabe einen Titel</translation>
    </message>
    <message>
        <source>Title / Description</source>
        <translation>Titel / Beschreibung</translation>
    </message>
    <message>
        <source>Enter a name for the Input &amp; Output files</source>
        <translation>Geben Sie einen Namen für die Ein- und Ausgabedateien ein</translation>
    </message>
    <message>
        <source>File Path</source>
        <translation>Dateipfad</translation>
    </message>
    <message>
        <source>File Names</source>
        <translation>Dateinamen</translation>
    </message>
    <message>
        <source>Response Scales</source>
        <translation>Antwortskalen</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Bedingungen</translation>
    </message>
    <message>
        <source>Enter the # of Conditions</source>
        <translation>Geben Sie die Anzahl der Bedingungen ein</translation>
    </message>
    <message>
        <source># of Conditions</source>
        <translation>Anzahl Bedingungen</translation>
    </message>
    <message>
        <source>Removal Controls</source>
        <translation>Ausschlussregeln</translation>
    </message>
    <message>
        <source>Enter the # of Missing Values to Cause an Observer to be Removed</source>
        <translation>Geben Sie die Anzahl fehlender Werte ein, ab der ein Beobachter ausgeschlossen wird</translation>
    </message>
    <message>
        <source># missing to remove observer</source>
        <translation>Fehlwerte für Beobachterausschluss</translation>
    </message>
    <message>
        <source>Enter the # of Missing Values to Cause a Stimulus to be Removed</source>
        <translation>Geben Sie die Anzahl fehlender Werte ein, ab der ein Stimulus ausgeschlossen wird</translation>
    </message>
    <message>
        <source># missing to remove stimulus</source>
        <translation>Fehlwerte für Stimulusausschluss</translation>
    </message>
    <message>
        <source>Enter the Correlation Coefficient of the Observer with the Group to Cause an Observer to be Removed</source>
        <translation>Geben Sie den Korrelationskoeffizienten mit der Gruppe ein, unter dem ein Beobachter ausgeschlossen wird</translation>
    </message>
    <message>
        <source>Poor correlation with group</source>
        <translation>Geringe Korrelation mit der Gruppe</translation>
    </message>
    <message>
        <source>Enter the Range of the Observer Ratings to Cause an Observer to be Removed</source>
        <translation>Geben Sie die Spannweite der Bewertungen ein, unter der ein Beobachter ausgeschlossen wird</translation>
    </message>
    <message>
        <source>Poor range of ratings</source>
        <translation>Geringe Spannweite der Bewertungen</translation>
    </message>
    <message>
        <source>Enter the # of the Observer to Remove</source>
        <translation>Geben Sie die Nummer des auszuschließenden Beobachters ein</translation>
    </message>
    <message>
        <source>Observers to exclude</source>
        <translation>Auszuschließende Beobachter</translation>
    </message>
    <message>
        <source>Enter the # of the Simulus to Remove</source>
        <translation>Geben Sie die Nummer des auszuschließenden Stimulus ein</translation>
    </message>
    <message>
        <source>Stimuli to exclude</source>
        <translation>Auszuschließende Stimuli</translation>
    </message>
    <message>
        <source>Output Options</source>
        <translation>Ausgabeoptionen</translation>
    </message>
    <message>
        <source>Correlation Theshold for Display of Scattergram (0-1)</source>
        <translation>Korrelationsschwelle für die Anzeige des Streudiagramms (0-1)</translation>
    </message>
    <message>
        <source>Threshold Correlation Coefficient</source>
        <translation>Korrelationsschwelle</translation>
    </message>
    <message>
        <source>PCA Options</source>
        <translation>PCA-Optionen</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Just a run file</source>
        <translation>Nur Steuerdatei</translation>
    </message>
    <message>
        <source>Print Summary</source>
        <translation>Zusammenfassung drucken</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>Anleitung</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source># of Components to be Printed</source>
        <translation>Anzahl auszugebender Komponenten</translation>
    </message>
    <message>
        <source>Minimum Eigenvalue</source>
        <translation>Minimaler Eigenwert</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ParamFile</name>
    <message>
        <source>the file there could not be read to keep a copy of it (%1)</source>
        <translation>die dortige Datei konnte nicht gelesen werden, um eine Kopie von ihr zu behalten (%1)</translation>
    </message>
    <message>
        <source>the file there could not be kept as %1 (%2)</source>
        <translation>die dortige Datei konnte nicht als %1 behalten werden (%2)</translation>
    </message>
    <message>
        <source>it is not a Tabrix parameter file (it is UTF-16 text).</source>
        <translation>sie ist keine Tabrix-Parameterdatei (sie ist UTF-16-Text).</translation>
    </message>
    <message>
        <source>it is not a Tabrix parameter file (it holds binary bytes).</source>
        <translation>sie ist keine Tabrix-Parameterdatei (sie enthält binäre Bytes).</translation>
    </message>
    <message>
        <source>it is not a Tabrix parameter file (it has %1 lines; a parameter file has %2).</source>
        <translation>sie ist keine Tabrix-Parameterdatei (sie hat %1 Zeilen; eine Parameterdatei hat %2).</translation>
    </message>
    <message>
        <source>it is not a Tabrix parameter file: line %1 (%2) holds &quot;%3&quot;, not a whole number.</source>
        <translation>sie ist keine Tabrix-Parameterdatei: Zeile %1 (%2) enthält „%3“, keine ganze Zahl.</translation>
    </message>
    <message>
        <source>it is not a Tabrix parameter file: line %1 (%2) holds &quot;%3&quot;, where 0, 1 or 2 belongs.</source>
        <translation>sie ist keine Tabrix-Parameterdatei: Zeile %1 (%2) enthält „%3“, wo 0, 1 oder 2 hingehört.</translation>
    </message>
</context>
<context>
    <name>Params</name>
    <message>
        <source>Theshold Correlation Coefficient must be specified</source>
        <translation>Die Korrelationsschwelle muss angegeben werden</translation>
    </message>
    <message>
        <source># of responses can only contain an integer value</source>
        <translation>Die Anzahl der Antwortstufen darf nur eine ganze Zahl sein</translation>
    </message>
    <message>
        <source># of responses must be within the range of 5 - 10</source>
        <translation>Die Anzahl der Antwortstufen muss zwischen 5 und 10 liegen</translation>
    </message>
    <message>
        <source>The example could not be filled in.</source>
        <translation>Das Beispiel konnte nicht eingetragen werden.</translation>
    </message>
    <message>
        <source>The parameters could not be cleared.</source>
        <translation>Die Parameter konnten nicht geleert werden.</translation>
    </message>
    <message>
        <source>The PCA options could not be shown.</source>
        <translation>Die PCA-Optionen konnten nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>Input scale values must be delimited</source>
        <translation>Die Werte der Eingabeskala müssen angegeben werden</translation>
    </message>
    <message>
        <source>Output scale values must be delimited</source>
        <translation>Die Werte der Ausgabeskala müssen angegeben werden</translation>
    </message>
    <message>
        <source>Missing Value for the input scale must be specified</source>
        <translation>Der fehlende Wert der Eingabeskala muss angegeben werden</translation>
    </message>
    <message>
        <source>Missing Value for the output scale must be specified</source>
        <translation>Der fehlende Wert der Ausgabeskala muss angegeben werden</translation>
    </message>
    <message>
        <source># of responses must contain an integer value</source>
        <translation>Die Anzahl der Antwortstufen muss eine ganze Zahl sein</translation>
    </message>
    <message>
        <source># of Conditions must be specified</source>
        <translation>Die Anzahl der Bedingungen muss angegeben werden</translation>
    </message>
    <message>
        <source>Condition %1 name must be specified</source>
        <translation>Der Name von Bedingung %1 muss angegeben werden</translation>
    </message>
    <message>
        <source>Condition %1 From must be specified</source>
        <translation>„Von“ von Bedingung %1 muss angegeben werden</translation>
    </message>
    <message>
        <source>Condition %1 To must be specified</source>
        <translation>„Bis“ von Bedingung %1 muss angegeben werden</translation>
    </message>
    <message>
        <source># missing to remove observer must be specified</source>
        <translation>„Fehlwerte für Beobachterausschluss“ muss angegeben werden</translation>
    </message>
    <message>
        <source># missing to remove stimulus must be specified</source>
        <translation>„Fehlwerte für Stimulusausschluss“ muss angegeben werden</translation>
    </message>
    <message>
        <source>Poor correlation with group must be specified</source>
        <translation>„Geringe Korrelation mit der Gruppe“ muss angegeben werden</translation>
    </message>
    <message>
        <source>Poor range of ratings must be specified</source>
        <translation>„Geringe Spannweite der Bewertungen“ muss angegeben werden</translation>
    </message>
    <message>
        <source>Data file</source>
        <translation>Datendatei</translation>
    </message>
    <message>
        <source># of Responces</source>
        <translation>Antwortstufen</translation>
    </message>
    <message>
        <source>Output scale</source>
        <translation>Ausgabeskala</translation>
    </message>
    <message>
        <source>Input scale</source>
        <translation>Eingabeskala</translation>
    </message>
    <message>
        <source>Condition %1</source>
        <translation>Bedingung %1</translation>
    </message>
    <message>
        <source>Data file (stimulus names)</source>
        <translation>Datendatei (Namen der Stimuli)</translation>
    </message>
    <message>
        <source>Output Options (saved-output file)</source>
        <translation>Ausgabeoptionen (Datei der gespeicherten Ausgabe)</translation>
    </message>
    <message>
        <source>the number of responses</source>
        <translation>die Anzahl der Antwortstufen</translation>
    </message>
    <message>
        <source>the number of conditions</source>
        <translation>die Anzahl der Bedingungen</translation>
    </message>
    <message>
        <source>the missing ratings that remove an observer</source>
        <translation>die fehlenden Bewertungen, ab denen ein Beobachter ausgeschlossen wird</translation>
    </message>
    <message>
        <source>the missing ratings that remove a stimulus</source>
        <translation>die fehlenden Bewertungen, ab denen ein Stimulus ausgeschlossen wird</translation>
    </message>
    <message>
        <source>the range of ratings that removes an observer</source>
        <translation>die Spannweite der Bewertungen, bei der ein Beobachter ausgeschlossen wird</translation>
    </message>
    <message>
        <source>the display flag of output section %1</source>
        <translation>das Anzeige-Kennzeichen von Ausgabe %1</translation>
    </message>
    <message>
        <source>the save flag of output section %1</source>
        <translation>das Speicher-Kennzeichen von Ausgabe %1</translation>
    </message>
</context>
<context>
    <name>PreRunCheck</name>
    <message>
        <source>%1: &quot;%2&quot; is not a number</source>
        <translation>%1: „%2“ ist keine Zahl</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1 ist leer</translation>
    </message>
    <message>
        <source>%1: %2 does not fit in five digits</source>
        <translation>%1: %2 passt nicht in fünf Stellen</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not one whole number</source>
        <translation>%1: „%2“ ist nicht eine einzige ganze Zahl</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is longer than five characters</source>
        <translation>%1: „%2“ ist länger als fünf Zeichen</translation>
    </message>
    <message>
        <source>%1: %2 conditions, but the page holds at most 5</source>
        <translation>%1: %2 Bedingungen, aber die Seite fasst höchstens 5</translation>
    </message>
    <message>
        <source>%1: %2 conditions, but condition %3 has no name</source>
        <translation>%1: %2 Bedingungen, aber Bedingung %3 hat keinen Namen</translation>
    </message>
    <message>
        <source>Condition %1: the name %2 is longer than ten characters</source>
        <translation>Bedingung %1: Der Name %2 ist länger als zehn Zeichen</translation>
    </message>
    <message>
        <source>Condition %1 From</source>
        <translation>Bedingung %1 „Von“</translation>
    </message>
    <message>
        <source>Condition %1 To</source>
        <translation>Bedingung %1 „Bis“</translation>
    </message>
    <message>
        <source>Condition %1 From: %2 is not a stimulus</source>
        <translation>Bedingung %1 „Von“: %2 ist kein Stimulus</translation>
    </message>
    <message>
        <source>Condition %1 To: %2 is past the last stimulus; there is 1</source>
        <translation>Bedingung %1 „Bis“: %2 liegt hinter dem letzten Stimulus; es gibt 1</translation>
    </message>
    <message>
        <source>Condition %1 To: %2 is past the last stimulus; there are %3</source>
        <translation>Bedingung %1 „Bis“: %2 liegt hinter dem letzten Stimulus; es gibt %3</translation>
    </message>
    <message>
        <source>Condition %1: From %2 is after To %3</source>
        <translation>Bedingung %1: „Von“ %2 liegt hinter „Bis“ %3</translation>
    </message>
    <message>
        <source>Output scale: the missing value %1 is longer than five characters</source>
        <translation>Ausgabeskala: Der fehlende Wert %1 ist länger als fünf Zeichen</translation>
    </message>
    <message>
        <source>Output scale: value %1</source>
        <translation>Ausgabeskala: Wert %1</translation>
    </message>
    <message>
        <source>Input scale: value %1</source>
        <translation>Eingabeskala: Wert %1</translation>
    </message>
    <message>
        <source>Data file: the first stimulus is named NO NAMES, which the engine reads as a file without names</source>
        <translation>Datendatei: Der erste Stimulus heißt NO NAMES, was das Statistikprogramm als Datei ohne Namen liest</translation>
    </message>
    <message>
        <source>%1: %2 is not an observer; there is 1</source>
        <translation>%1: %2 ist kein Beobachter; es gibt 1</translation>
    </message>
    <message>
        <source>%1: %2 is not an observer; there are %3</source>
        <translation>%1: %2 ist kein Beobachter; es gibt %3</translation>
    </message>
    <message>
        <source>%1: %2 is not a stimulus; there is 1</source>
        <translation>%1: %2 ist kein Stimulus; es gibt 1</translation>
    </message>
    <message>
        <source>%1: %2 is not a stimulus; there are %3</source>
        <translation>%1: %2 ist kein Stimulus; es gibt %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a whole number from 1 to 99999</source>
        <translation>%1: „%2“ ist keine ganze Zahl von 1 bis 99999</translation>
    </message>
    <message>
        <source>The statistics engine cannot read what the page gives.</source>
        <translation>Das Statistikprogramm kann nicht lesen, was die Seite angibt.</translation>
    </message>
    <message>
        <source>%1: the statistics engine cannot read what the page gives.</source>
        <translation>%1: Das Statistikprogramm kann nicht lesen, was die Seite angibt.</translation>
    </message>
    <message>
        <source>The statistics engine could not check the control file: it stopped abnormally.</source>
        <translation>Das Statistikprogramm konnte die Steuerdatei nicht prüfen: Es brach ab.</translation>
    </message>
    <message>
        <source>The statistics engine could not check the control file: it ended with status %1.</source>
        <translation>Das Statistikprogramm konnte die Steuerdatei nicht prüfen: Es endete mit Status %1.</translation>
    </message>
</context>
<context>
    <name>QtHost</name>
    <message>
        <source>Print Setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
</context>
<context>
    <name>ReportFile</name>
    <message>
        <source>it is not a file</source>
        <translation>es ist keine Datei</translation>
    </message>
    <message>
        <source>not supported here</source>
        <translation>hier nicht unterstützt</translation>
    </message>
    <message>
        <source>the report could not be read</source>
        <translation>der Bericht konnte nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>Results</name>
    <message>
        <source>its title is not the report&apos;s</source>
        <translation>ihr Titel ist nicht der des Berichts</translation>
    </message>
    <message>
        <source>its data file is not the report&apos;s</source>
        <translation>ihre Datendatei ist nicht die des Berichts</translation>
    </message>
    <message>
        <source>its observers are not the report&apos;s</source>
        <translation>ihre Beobachter sind nicht die des Berichts</translation>
    </message>
    <message>
        <source>its stimuli are not the report&apos;s</source>
        <translation>ihre Stimuli sind nicht die des Berichts</translation>
    </message>
    <message>
        <source>its removals are not the report&apos;s</source>
        <translation>ihre Ausschlüsse sind nicht die des Berichts</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>its displays (%1) are not the report&apos;s (%2)</source>
        <translation>ihre Ausgaben (%1) sind nicht die des Berichts (%2)</translation>
    </message>
    <message>
        <source>The results file %1 cannot be read: %2.</source>
        <translation>Die Ergebnisdatei %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The results file %1 is not a results file: %2.</source>
        <translation>Die Ergebnisdatei %1 ist keine Ergebnisdatei: %2.</translation>
    </message>
    <message>
        <source>it holds no object</source>
        <translation>sie enthält kein Objekt</translation>
    </message>
    <message>
        <source>The results file %1 has the layout &quot;%2&quot;, which this Tabrix does not read; the report is shown without charts.</source>
        <translation>Die Ergebnisdatei %1 hat das Format „%2“, das dieses Tabrix nicht liest; der Bericht wird ohne Diagramme angezeigt.</translation>
    </message>
    <message>
        <source>The results file %1 cannot be read: %2; the report is shown without charts.</source>
        <translation>Die Ergebnisdatei %1 kann nicht gelesen werden: %2; der Bericht wird ohne Diagramme angezeigt.</translation>
    </message>
    <message>
        <source>The results file %1 does not belong to the report %2 (%3; an older run?); the report is shown without charts.</source>
        <translation>Die Ergebnisdatei %1 gehört nicht zum Bericht %2 (%3; ein älterer Lauf?); der Bericht wird ohne Diagramme angezeigt.</translation>
    </message>
</context>
<context>
    <name>Summary</name>
    <message>
        <source>You have %1 observers and %2 stimuli</source>
        <translation>Sie haben %1 Beobachter und %2 Stimuli</translation>
    </message>
    <message>
        <source>All saved files will begin with &quot;%1&quot;</source>
        <translation>Alle gespeicherten Dateien beginnen mit „%1“</translation>
    </message>
    <message>
        <source>All files will saved in %1</source>
        <translation>Alle Dateien werden in %1 gespeichert</translation>
    </message>
    <message>
        <source>Your rating scale has %1 values</source>
        <translation>Ihre Bewertungsskala hat %1 Werte</translation>
    </message>
    <message>
        <source>CONDITIONS</source>
        <translation>BEDINGUNGEN</translation>
    </message>
    <message>
        <source>There is 1 condition named %1</source>
        <translation>Es gibt 1 Bedingung namens %1</translation>
    </message>
    <message>
        <source>There are %1 conditions</source>
        <translation>Es gibt %1 Bedingungen</translation>
    </message>
    <message>
        <source>%1 from %2 to %3</source>
        <translation>%1 von %2 bis %3</translation>
    </message>
    <message>
        <source>REMOVAL CONTROLS</source>
        <translation>AUSSCHLUSSREGELN</translation>
    </message>
    <message>
        <source>%1 missing ratings will cause an observer to be removed</source>
        <translation>Ab %1 fehlenden Bewertungen wird ein Beobachter ausgeschlossen</translation>
    </message>
    <message>
        <source>%1 missing ratings will cause a stimulus to be removed</source>
        <translation>Ab %1 fehlenden Bewertungen wird ein Stimulus ausgeschlossen</translation>
    </message>
    <message>
        <source>An observer&apos;s correlation with the group beyond %1 will cause the observer to be removed</source>
        <translation>Korreliert ein Beobachter jenseits von %1 mit der Gruppe, wird er ausgeschlossen</translation>
    </message>
    <message>
        <source>If the observers range of ratings is less than or equal to %1 they will be removed</source>
        <translation>Beobachter, deren Bewertungen eine Spannweite von höchstens %1 haben, werden ausgeschlossen</translation>
    </message>
    <message>
        <source>Excluded observers: </source>
        <translation>Ausgeschlossene Beobachter: </translation>
    </message>
    <message>
        <source>No observers were forced to be removed</source>
        <translation>Es wurden keine Beobachter gezielt ausgeschlossen</translation>
    </message>
    <message>
        <source>Excluded stimuli: </source>
        <translation>Ausgeschlossene Stimuli: </translation>
    </message>
    <message>
        <source>No stimuli were forced to be removed</source>
        <translation>Es wurden keine Stimuli gezielt ausgeschlossen</translation>
    </message>
    <message>
        <source>OUTPUT OPTIONS</source>
        <translation>AUSGABEOPTIONEN</translation>
    </message>
    <message>
        <source>Display %1 will be included in the output</source>
        <translation>Ausgabe %1 wird in die Ausgabedatei aufgenommen</translation>
    </message>
    <message>
        <source>Display %1 will be included in the output as well as the save file</source>
        <translation>Ausgabe %1 wird in die Ausgabedatei und in die Datei der gespeicherten Ausgabe aufgenommen</translation>
    </message>
</context>
<context>
    <name>Wizard</name>
    <message>
        <source>If the stimuli and observers are correct click the forward button otherwise transpose</source>
        <translation>Wenn Stimuli und Beobachter richtig zugeordnet sind, klicken Sie auf „Weiter“, sonst transponieren Sie die Daten</translation>
    </message>
    <message>
        <source>Fill in the necessary parameters</source>
        <translation>Füllen Sie die nötigen Parameter aus</translation>
    </message>
    <message>
        <source>Select the display options you would like in your output file</source>
        <translation>Wählen Sie die Ausgaben, die Ihre Ausgabedatei enthalten soll</translation>
    </message>
    <message>
        <source>Review your selections.  Back up to change parameters.  Otherwise click RUN</source>
        <translation>Prüfen Sie Ihre Auswahl.  Gehen Sie zurück, um Parameter zu ändern.  Sonst klicken Sie auf „Ausführen“</translation>
    </message>
    <message>
        <source>the current folder</source>
        <translation>dem aktuellen Ordner</translation>
    </message>
    <message>
        <source>The engine data file %1 could not be written in the folder %2 (%3).
Tabrix writes every file of the analysis beside the data file: copy the data file to a folder you can write to and open it from there.</source>
        <translation>Die Engine-Datendatei %1 konnte im Ordner %2 nicht geschrieben werden (%3).
Tabrix schreibt alle Dateien der Analyse neben die Datendatei: Kopieren Sie die Datendatei in einen Ordner, in den Sie schreiben dürfen, und öffnen Sie sie dort.</translation>
    </message>
    <message>
        <source># of responses must be a whole number between -32768 and 32767</source>
        <translation>Die Anzahl der Antwortstufen muss eine ganze Zahl zwischen -32768 und 32767 sein</translation>
    </message>
    <message>
        <source># of Conditions must be a whole number between -32768 and 32767</source>
        <translation>Die Anzahl der Bedingungen muss eine ganze Zahl zwischen -32768 und 32767 sein</translation>
    </message>
    <message>
        <source># missing to remove observer must be a whole number between -32768 and 32767</source>
        <translation>„Fehlwerte für Beobachterausschluss“ muss eine ganze Zahl zwischen -32768 und 32767 sein</translation>
    </message>
    <message>
        <source># missing to remove stimulus must be a whole number between -32768 and 32767</source>
        <translation>„Fehlwerte für Stimulusausschluss“ muss eine ganze Zahl zwischen -32768 und 32767 sein</translation>
    </message>
    <message>
        <source>Poor range of ratings must be a whole number between -32768 and 32767</source>
        <translation>„Geringe Spannweite der Bewertungen“ muss eine ganze Zahl zwischen -32768 und 32767 sein</translation>
    </message>
    <message>
        <source>The parameters could not be taken over from the page</source>
        <translation>Die Parameter konnten nicht von der Seite übernommen werden</translation>
    </message>
    <message>
        <source>Help could not be shown.</source>
        <translation>Die Hilfe konnte nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>The previous page could not be shown.</source>
        <translation>Die vorige Seite konnte nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>The next page could not be shown.</source>
        <translation>Die nächste Seite konnte nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>The parameter file %1 is read-only, so it was not replaced with the parameters on the pages.
Save As keeps them in another file.</source>
        <translation>Die Parameterdatei %1 ist schreibgeschützt und wurde daher nicht durch die Parameter der Seiten ersetzt.
Mit „Speichern unter“ sichern Sie sie in einer anderen Datei.</translation>
    </message>
    <message>
        <source>The parameter file %1 could not be written.</source>
        <translation>Die Parameterdatei %1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>About could not be shown.</source>
        <translation>„Über“ konnte nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>The summary could not be printed.</source>
        <translation>Die Zusammenfassung konnte nicht gedruckt werden.</translation>
    </message>
</context>
<context>
    <name>tabrix::AboutDialog</name>
    <message>
        <source>About Tabrix</source>
        <translation>Über Tabrix</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>A wizard for the study of ratings: it reads a file of ratings that observers gave to stimuli, collects the parameters of the analysis, writes the input files of the Scorva statistics engine, runs it and shows its report.</source>
        <translation>Ein Assistent für die Untersuchung von Bewertungen: Er liest eine Datei mit den Bewertungen, die Beobachter für Stimuli abgegeben haben, erfasst die Parameter der Analyse, schreibt die Eingabedateien des Statistikprogramms Scorva, startet es und zeigt seinen Bericht.</translation>
    </message>
    <message>
        <source>Copyright © %1 The Tabrix developers.&lt;br&gt;Free software under the GNU General Public License, version 3 or later (&lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;GPL-3.0-or-later&lt;/a&gt;), with ABSOLUTELY NO WARRANTY.</source>
        <translation>Copyright © %1 Die Tabrix-Entwickler.&lt;br&gt;Freie Software unter der GNU General Public License, Version 3 oder später (&lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;GPL-3.0-or-later&lt;/a&gt;), OHNE JEGLICHE GEWÄHRLEISTUNG.</translation>
    </message>
</context>
<context>
    <name>tabrix::ChartsPanel</name>
    <message>
        <source>&amp;Export Chart...</source>
        <translation>Diagramm &amp;exportieren ...</translation>
    </message>
    <message>
        <source>Save the chart as a PNG picture or an SVG drawing</source>
        <translation>Das Diagramm als PNG-Bild oder SVG-Zeichnung speichern</translation>
    </message>
    <message>
        <source>Cop&amp;y Chart</source>
        <translation>Diagramm &amp;kopieren</translation>
    </message>
    <message>
        <source>Could not write %1:
%2</source>
        <translation>%1 konnte nicht geschrieben werden:
%2</translation>
    </message>
    <message>
        <source>Export Chart</source>
        <translation>Diagramm exportieren</translation>
    </message>
    <message>
        <source>PNG picture (*.png);;SVG drawing (*.svg)</source>
        <translation>PNG-Bild (*.png);;SVG-Zeichnung (*.svg)</translation>
    </message>
</context>
<context>
    <name>tabrix::EngineProgressDialog</name>
    <message>
        <source>The statistics engine is starting.</source>
        <translation>Das Statistikprogramm startet.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stopping the statistics engine...</source>
        <translation>Das Statistikprogramm wird angehalten ...</translation>
    </message>
    <message>
        <source>The statistics engine is reading the ratings.</source>
        <translation>Das Statistikprogramm liest die Bewertungen.</translation>
    </message>
    <message>
        <source>The statistics engine is matching the ratings to the scale.</source>
        <translation>Das Statistikprogramm ordnet die Bewertungen der Skala zu.</translation>
    </message>
    <message>
        <source>The statistics engine is applying the removal rules.</source>
        <translation>Das Statistikprogramm wendet die Ausschlussregeln an.</translation>
    </message>
    <message>
        <source>The statistics engine is describing the observers and the stimuli.</source>
        <translation>Das Statistikprogramm beschreibt die Beobachter und die Stimuli.</translation>
    </message>
    <message>
        <source>The statistics engine is estimating the variance components over every rating.</source>
        <translation>Das Statistikprogramm schätzt die Varianzkomponenten über alle Bewertungen.</translation>
    </message>
    <message>
        <source>The statistics engine is correlating the observers.</source>
        <translation>Das Statistikprogramm korreliert die Beobachter.</translation>
    </message>
    <message>
        <source>The statistics engine is finding the principal components.</source>
        <translation>Das Statistikprogramm bestimmt die Hauptkomponenten.</translation>
    </message>
    <message>
        <source>The statistics engine is writing the report.</source>
        <translation>Das Statistikprogramm schreibt den Bericht.</translation>
    </message>
    <message>
        <source>The statistics engine is writing the saved-output file.</source>
        <translation>Das Statistikprogramm schreibt die Datei der gespeicherten Ausgabe.</translation>
    </message>
    <message>
        <source>The statistics engine is writing the results file for the charts.</source>
        <translation>Das Statistikprogramm schreibt die Ergebnisdatei für die Diagramme.</translation>
    </message>
    <message>
        <source>The statistics engine is finishing.</source>
        <translation>Das Statistikprogramm schließt ab.</translation>
    </message>
    <message>
        <source>The statistics engine is at work.</source>
        <translation>Das Statistikprogramm arbeitet.</translation>
    </message>
    <message>
        <source>Stage: %1</source>
        <translation>Schritt: %1</translation>
    </message>
</context>
<context>
    <name>tabrix::MainWindow</name>
    <message>
        <source>Recent &amp;Files</source>
        <translation>&amp;Zuletzt geöffnete Dateien</translation>
    </message>
    <message>
        <source>&amp;Missing value:</source>
        <translation>&amp;Fehlender Wert:</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Includes</source>
        <translation>Umfasst</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>Displayed</source>
        <translation>Angezeigt</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Keine zuletzt geöffneten Dateien</translation>
    </message>
    <message>
        <source>This file is no longer there</source>
        <translation>Diese Datei gibt es nicht mehr</translation>
    </message>
</context>
<context>
    <name>tabrix::ReportView</name>
    <message>
        <source>The selection is too large to copy (more than %1 MB). Save As keeps the whole report.</source>
        <translation>Die Auswahl ist zu groß zum Kopieren (mehr als %1 MB). Mit „Speichern unter“ sichern Sie den ganzen Bericht.</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
</context>
<context>
    <name>tabrix::SplashWindow</name>
    <message>
        <source>Ratings of stimuli by observers, analysed with Scorva</source>
        <translation>Bewertungen von Stimuli durch Beobachter, ausgewertet mit Scorva</translation>
    </message>
</context>
<context>
    <name>tabrix::TextWindow</name>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken ...</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter ...</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Text files (*.out *.txt);;All files (*)</source>
        <translation>Textdateien (*.out *.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>E&amp;xport Report...</source>
        <translation>Bericht e&amp;xportieren ...</translation>
    </message>
    <message>
        <source>The text and the charts as one PDF or HTML file</source>
        <translation>Der Text und die Diagramme als eine PDF- oder HTML-Datei</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>The report&apos;s displays: click one to go there</source>
        <translation>Die Ausgaben des Berichts: Klicken Sie auf eine, um dorthin zu springen</translation>
    </message>
    <message>
        <source>Find in the report</source>
        <translation>Im Bericht suchen</translation>
    </message>
    <message>
        <source>Searching... %1%</source>
        <translation>Suche ... %1 %</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>Pre&amp;vious</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Anhalten</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>Su&amp;chen:</translation>
    </message>
    <message>
        <source>&amp;Report</source>
        <translation>&amp;Bericht</translation>
    </message>
    <message>
        <source>Reading the results file %1...</source>
        <translation>Die Ergebnisdatei %1 wird gelesen ...</translation>
    </message>
    <message>
        <source>C&amp;harts</source>
        <translation>Dia&amp;gramme</translation>
    </message>
    <message>
        <source>Reading the results file %1... %2%</source>
        <translation>Die Ergebnisdatei %1 wird gelesen ... %2 %</translation>
    </message>
    <message>
        <source>(no displays in this report)</source>
        <translation>(keine Ausgaben in diesem Bericht)</translation>
    </message>
    <message>
        <source>The results file %1 does not belong to the report %2 (%3; an older run?); the report is shown without charts.</source>
        <translation>Die Ergebnisdatei %1 gehört nicht zum Bericht %2 (%3; ein älterer Lauf?); der Bericht wird ohne Diagramme angezeigt.</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>From the end</source>
        <translation>Vom Ende an</translation>
    </message>
    <message>
        <source>From the top</source>
        <translation>Vom Anfang an</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 of %2 (from the end)</source>
        <translation>%1 von %2 (vom Ende an)</translation>
    </message>
    <message>
        <source>%1 of %2 (from the top)</source>
        <translation>%1 von %2 (vom Anfang an)</translation>
    </message>
    <message>
        <source>That is more than %1 MB of report for a PDF. Export it as HTML, or Save As keeps the text.</source>
        <translation>Das sind mehr als %1 MB Bericht für ein PDF. Exportieren Sie ihn als HTML, oder sichern Sie den Text mit „Speichern unter“.</translation>
    </message>
    <message>
        <source>Writing %1...</source>
        <translation>%1 wird geschrieben ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Export Report</source>
        <translation>Bericht exportieren</translation>
    </message>
    <message>
        <source>PDF document (*.pdf);;HTML page (*.html)</source>
        <translation>PDF-Dokument (*.pdf);;HTML-Seite (*.html)</translation>
    </message>
    <message>
        <source>Could not write %1:
%2</source>
        <translation>%1 konnte nicht geschrieben werden:
%2</translation>
    </message>
    <message>
        <source>The text could not be printed.</source>
        <translation>Der Text konnte nicht gedruckt werden.</translation>
    </message>
    <message>
        <source>That is more than %1 MB of report to print. Select the part to print.</source>
        <translation>Das sind mehr als %1 MB Bericht zum Drucken. Wählen Sie den Teil aus, der gedruckt werden soll.</translation>
    </message>
    <message>
        <source>Save the changes to %1?</source>
        <translation>Die Änderungen an %1 speichern?</translation>
    </message>
</context>
</TS>
