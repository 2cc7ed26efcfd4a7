# Puts the guide's HTML (mandoc's fragment of fcs(5)) into the site's page frame: @GUIDE@ becomes
# the fragment, @TUNNEL_INTRO_VERSION@ the version. Run at build time:
#   cmake -DFRAGMENT=... -DFRAME=fcs_page.html -DVERSION=... -DOUT=fcs.html -P fcs_page.cmake
file(READ ${FRAGMENT} guide)
file(READ ${FRAME} page)
string(REPLACE "@GUIDE@" "${guide}" page "${page}")
string(REPLACE "@TUNNEL_INTRO_VERSION@" "${VERSION}" page "${page}")
file(WRITE ${OUT} "${page}")
