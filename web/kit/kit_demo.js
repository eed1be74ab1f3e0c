// The kit's page alone: its forms in the page's one container, with their own switch.
"use strict";

window.lumivantKit.mountKit(document.getElementById("kit"), { nav: true });
