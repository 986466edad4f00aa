/* Does nothing: its time under Wine is Wine's own start-up, which the Windows
 * benchmark takes apart from the checker's and the floor's times. */
int main(void)
{
    return 0;
}
