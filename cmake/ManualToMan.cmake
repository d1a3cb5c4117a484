# cmake -DHTML=manual.html -DOUT=manual.roff -P ManualToMan.cmake
# Turns the player's manual into the body of its manual page, so both say the same. It reads
# the small part of HTML the manual is written in: headings, paragraphs, a definition list,
# bold and italic text, pictures (left out) and a few character entities.
file(READ "${HTML}" html)
string(REGEX REPLACE ".*<body>" "" html "${html}")
string(REGEX REPLACE "</body>.*" "" html "${html}")
string(REGEX REPLACE "<h1>[^<]*</h1>" "" html "${html}")
string(REGEX REPLACE "<p><img [^>]*></p>\n?" "" html "${html}")
string(REPLACE "\\" "\\e" html "${html}")

# Section headings are upper case in a manual page.
string(REGEX MATCHALL "<h2>[^<]*</h2>" headings "${html}")
foreach(heading ${headings})
  string(REGEX REPLACE "</?h2>" "" title "${heading}")
  string(TOUPPER "${title}" title)
  string(REPLACE "${heading}" ".SH ${title}" html "${html}")
endforeach()
string(REGEX REPLACE "<h3>([^<]*)</h3>" ".SS \\1" html "${html}")
string(REGEX REPLACE "</?dl>\n?" "" html "${html}")
string(REGEX REPLACE "<dt>([^<]*)</dt><dd>" ".TP\n.B \\1\n" html "${html}")
string(REGEX REPLACE "<p>" ".PP\n" html "${html}")
string(REGEX REPLACE "</p>|</dd>" "" html "${html}")
string(REGEX REPLACE "<b>([^<]*)</b>" "\\\\fB\\1\\\\fR" html "${html}")
string(REGEX REPLACE "<i>([^<]*)</i>" "\\\\fI\\1\\\\fR" html "${html}")
string(REPLACE "&#215;" "\\(mu" html "${html}")
string(REPLACE "&lt;" "<" html "${html}")
string(REPLACE "&gt;" ">" html "${html}")
string(REPLACE "&quot;" "\"" html "${html}")
string(REPLACE "&amp;" "&" html "${html}")
if(html MATCHES "<[a-z/][^>]*>")
  message(FATAL_ERROR "${HTML}: ${CMAKE_MATCH_0} has no place in a manual page")
endif()
# A text line that starts with a dot or a quote would read as a request.
string(REGEX REPLACE "\n([.'])([^A-Z])" "\n\\\\&\\1\\2" html "${html}")
string(REGEX REPLACE "\n\n+" "\n" html "${html}")
string(STRIP "${html}" html)
file(WRITE "${OUT}" "${html}\n")
