#pragma once

class Tool;

// The relay's password exchange: the answer to its "B" request, and the password
// change of the "远程密码" page.
void sendLoginPassword(Tool &tool);
void requestPasswordChange(Tool &tool);
